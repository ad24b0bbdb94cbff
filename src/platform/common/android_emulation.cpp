#include "platform/common/android_emulation.hpp"

#include <map>

#include "engine/fault.hpp"

namespace platform {

namespace {

const char* const kIntentClass = "android.content.Intent";

struct EmulatedClass : engine::JavaObject {
  explicit EmulatedClass(std::string n) : name(std::move(n)) {}
  std::string name;
};

struct EmulatedIntent : engine::JavaObject {
  std::string action;
  std::string type;
  std::map<std::string, std::string> extras;
  std::shared_ptr<EmulatedIntent> target;  // set on a chooser
};

struct EmulatedActivity : engine::JavaObject {};

const std::map<std::string, std::string>& intentConstants() {
  static const std::map<std::string, std::string> constants{
      {"ACTION_SEND", kActionSend},
      {"ACTION_CHOOSER", kActionChooser},
      {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
      {"EXTRA_TEXT", "android.intent.extra.TEXT"},
      {"EXTRA_INTENT", "android.intent.extra.INTENT"},
      {"EXTRA_TITLE", "android.intent.extra.TITLE"},
  };
  return constants;
}

[[noreturn]] void noMethod(const std::string& cls, const std::string& method) {
  throw engine::Fault(cls + " has no method " + method +
                      " taking these arguments on this platform");
}

const std::string* textAt(const engine::JavaArgs& args, std::size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

std::shared_ptr<EmulatedIntent> intentAt(const engine::JavaArgs& args, std::size_t i) {
  const auto* ref = i < args.size() ? std::get_if<engine::JavaRef>(&args[i]) : nullptr;
  return ref ? std::dynamic_pointer_cast<EmulatedIntent>(*ref) : nullptr;
}

}  // namespace

EmulatedAndroid::EmulatedAndroid(OnShare onShare)
    : onShare_(std::move(onShare)),
      intentClass_(std::make_shared<EmulatedClass>(kIntentClass)),
      playerClass_(std::make_shared<EmulatedClass>(engine::kAndroidPlayerClass)),
      activity_(std::make_shared<EmulatedActivity>()) {}

engine::JavaRef EmulatedAndroid::findClass(const std::string& name) {
  if (name == kIntentClass) return intentClass_;
  if (name == engine::kAndroidPlayerClass) return playerClass_;
  throw engine::Fault("no Java class " + name + " on this platform");
}

engine::JavaRef EmulatedAndroid::newObject(const engine::JavaRef& cls,
                                           const engine::JavaArgs& args) {
  if (cls != intentClass_ || !args.empty())
    throw engine::Fault("no such Java constructor on this platform");
  return std::make_shared<EmulatedIntent>();
}

engine::JavaValue EmulatedAndroid::getStatic(const engine::JavaRef& cls, const std::string& field) {
  if (cls == intentClass_) {
    const auto it = intentConstants().find(field);
    if (it != intentConstants().end()) return it->second;
  } else if (cls == playerClass_ && field == "currentActivity") {
    return activity_;
  }
  throw engine::Fault("no static field " + field + " on this platform");
}

engine::JavaValue EmulatedAndroid::call(const engine::JavaRef& object, const std::string& method,
                                        const engine::JavaArgs& args) {
  if (!object) throw engine::Fault("calling " + method + " on a null Java object");
  if (auto intent = std::dynamic_pointer_cast<EmulatedIntent>(object)) {
    const std::string* first = textAt(args, 0);
    if (method == "setAction" && args.size() == 1 && first) {
      intent->action = *first;
    } else if (method == "setType" && args.size() == 1 && first) {
      intent->type = *first;
    } else if (method == "putExtra" && args.size() == 2 && first && textAt(args, 1)) {
      intent->extras[*first] = *textAt(args, 1);
    } else {
      noMethod(kIntentClass, method);
    }
    return object;
  }
  if (object == activity_ && method == "startActivity" && args.size() == 1) {
    const auto chooser = intentAt(args, 0);
    if (!chooser || !chooser->target) {
      throw engine::Fault("only a share chooser can be started on this platform");
    }
    const auto& extras = chooser->target->extras;
    auto extra = [&](const char* key) {
      const auto it = extras.find(intentConstants().at(key));
      return it == extras.end() ? std::string() : it->second;
    };
    const auto title = chooser->extras.find(intentConstants().at("EXTRA_TITLE"));
    onShare_(ShareRequest{chooser->target->action, chooser->target->type, extra("EXTRA_SUBJECT"),
                          extra("EXTRA_TEXT"),
                          title == chooser->extras.end() ? std::string() : title->second});
    return {};
  }
  noMethod("this object", method);
}

engine::JavaValue EmulatedAndroid::callStatic(const engine::JavaRef& cls, const std::string& method,
                                              const engine::JavaArgs& args) {
  const auto target = intentAt(args, 0);
  const std::string* title = textAt(args, 1);
  if (cls != intentClass_ || method != "createChooser" || args.size() != 2 || !target || !title) {
    noMethod(cls == intentClass_ ? kIntentClass : "this class", method);
  }
  auto chooser = std::make_shared<EmulatedIntent>();
  chooser->action = kActionChooser;
  chooser->target = target;
  chooser->extras[intentConstants().at("EXTRA_TITLE")] = *title;
  return chooser;
}

}  // namespace platform
