#include "platform/web/web_bridge.hpp"

#include "engine/fault.hpp"
#include "platform/web/browser.hpp"

namespace platform {

WebBridge::WebBridge()
    : EmulatedAndroid([](const ShareRequest& r) {
        if (r.action != kActionSend || r.text.empty()) {
          throw engine::Fault("the browser can share only a send intent with a text");
        }
        if (orrery_share(r.subject.c_str(), r.text.c_str()) < 0) {
          throw engine::Fault("the browser can neither share the text nor put it on the clipboard");
        }
      }) {}

}  // namespace platform
