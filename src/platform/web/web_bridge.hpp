#pragma once

#include <functional>
#include <string>

#include "platform/common/android_emulation.hpp"

namespace platform {

// The browser's stand-in for Android's classes. A chooser raised with a send intent opens the
// browser's share sheet with the intent's subject and text; a browser without one puts the text
// on the clipboard, and the app says so briefly once it is there. Any other use fails as a
// missing class would.
class WebBridge : public EmulatedAndroid {
 public:
  WebBridge();
};

}  // namespace platform
