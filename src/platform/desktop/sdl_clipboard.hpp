#pragma once

#include <string>

namespace platform {

// Puts a text on the desktop's clipboard through SDL; false when SDL's video is not running
// or the clipboard refuses it.
bool copyToClipboard(const std::string& text);

}  // namespace platform
