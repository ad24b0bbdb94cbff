#include "platform/headless/recording_bridge.hpp"

namespace platform {

RecordingBridge::RecordingBridge(EventLog& log)
    : EmulatedAndroid([&log](const ShareRequest& r) {
        log.add(Json{{"e", "share"},
                     {"action", r.action},
                     {"type", r.type},
                     {"subject", r.subject},
                     {"text", r.text},
                     {"chooser", r.chooser}});
      }) {}

}  // namespace platform
