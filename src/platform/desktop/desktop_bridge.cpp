#include "platform/desktop/desktop_bridge.hpp"

#include "engine/fault.hpp"

namespace platform {

DesktopBridge::DesktopBridge(Copy copy, Notify notify)
    : EmulatedAndroid([copy = std::move(copy), notify = std::move(notify)](const ShareRequest& r) {
        if (r.action != kActionSend || r.text.empty()) {
          throw engine::Fault("the desktop can share only a send intent with a text");
        }
        if (!copy(r.text))
          throw engine::Fault("the desktop cannot put the shared text on the clipboard");
        notify(kCopiedNotice);
      }) {}

}  // namespace platform
