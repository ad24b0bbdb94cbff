#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/java_bridge.hpp"

namespace platform {

// The notice a host without a share chooser shows once the shared link is on the clipboard.
inline constexpr const char* kCopiedNotice = "Link copied to the clipboard";

// What a started share chooser carries: its target intent's action, content type, subject and
// text, and the chooser's title.
struct ShareRequest {
  std::string action;
  std::string type;
  std::string subject;
  std::string text;
  std::string chooser;
};

// Android's values of the intent constants the app reads.
inline constexpr const char* kActionSend = "android.intent.action.SEND";
inline constexpr const char* kActionChooser = "android.intent.action.CHOOSER";

// Android's classes as far as sharing uses them, for hosts with no Android underneath: the
// intent class (a constructor without arguments, setAction, setType, putExtra with two texts,
// createChooser and the constants ACTION_SEND, ACTION_CHOOSER, EXTRA_SUBJECT, EXTRA_TEXT,
// EXTRA_INTENT, EXTRA_TITLE), the engine's player class with its current activity, and that
// activity's startActivity, which accepts a chooser and hands it to `onShare`. Every other
// class, field or method is missing, and using it faults as a missing one does on Android.
class EmulatedAndroid : public engine::JavaBridge {
 public:
  using OnShare = std::function<void(const ShareRequest&)>;
  explicit EmulatedAndroid(OnShare onShare);

  engine::JavaRef findClass(const std::string& name) override;
  engine::JavaRef newObject(const engine::JavaRef& cls, const engine::JavaArgs& args) override;
  engine::JavaValue getStatic(const engine::JavaRef& cls, const std::string& field) override;
  engine::JavaValue call(const engine::JavaRef& object, const std::string& method,
                         const engine::JavaArgs& args) override;
  engine::JavaValue callStatic(const engine::JavaRef& cls, const std::string& method,
                               const engine::JavaArgs& args) override;

 private:
  OnShare onShare_;
  engine::JavaRef intentClass_;
  engine::JavaRef playerClass_;
  engine::JavaRef activity_;
};

}  // namespace platform
