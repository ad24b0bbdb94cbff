#include "platform/desktop/sdl_clipboard.hpp"

#include <SDL.h>

namespace platform {

bool copyToClipboard(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace platform
