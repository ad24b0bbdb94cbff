#include "gl_context.hpp"

#include <SDL.h>

#include <cstdlib>

#include "render/gl.hpp"

namespace render_test {

namespace {
struct Context {
  bool ok = false;
  std::string why;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;

  Context() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
      why = "no display: run the renderer's tests under xvfb-run";
      return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      why = std::string("SDL cannot open the display: ") + SDL_GetError();
      return;
    }
    if (glesContext()) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("orrery render test", 0, 0, 1280, 1280,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
      why = std::string("no GL window: ") + SDL_GetError();
      return;
    }
    gl = SDL_GL_CreateContext(window);
    if (!gl) {
      why = std::string(glesContext() ? "no OpenGL ES 3.0 context: " : "no GL 3.3 core context: ") +
            SDL_GetError();
      return;
    }
    SDL_GL_MakeCurrent(window, gl);
    SDL_GL_SetSwapInterval(0);
    ok = true;
  }
  ~Context() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};
}  // namespace

bool glesContext() {
  static const bool gles = std::getenv("ORRERY_TEST_GLES") != nullptr;
  return gles;
}

bool glContext(std::string& why) {
  static Context context;
  why = context.why;
  return context.ok;
}

}  // namespace render_test
