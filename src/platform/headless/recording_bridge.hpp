#pragma once

#include "platform/common/android_emulation.hpp"
#include "platform/headless/event_log.hpp"

namespace platform {

// The driver's bridge to Android's classes: a share chooser raised through it becomes a
// `share` event with the intent's action, type, subject, text and the chooser's title.
class RecordingBridge : public EmulatedAndroid {
 public:
  explicit RecordingBridge(EventLog& log);
};

}  // namespace platform
