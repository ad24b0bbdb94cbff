#pragma once

#include <functional>
#include <string>

#include "platform/common/android_emulation.hpp"

namespace platform {

// The desktop's stand-in for Android's classes. A desktop has no share chooser: a chooser
// raised with a send intent copies the intent's text to the clipboard, and the app says so
// briefly. Any other use fails as a missing class would.
class DesktopBridge : public EmulatedAndroid {
 public:
  // Puts a text on the clipboard; false when it cannot.
  using Copy = std::function<bool(const std::string&)>;
  // Shows a short notice to the reader.
  using Notify = std::function<void(const std::string&)>;

  DesktopBridge(Copy copy, Notify notify);
};

}  // namespace platform
