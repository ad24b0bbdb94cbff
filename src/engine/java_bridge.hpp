#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/fault.hpp"

namespace engine {

// A Java object or class held by a bridge, opaque to the app. The Java side keeps it alive as
// long as a handle to it exists.
class JavaObject {
 public:
  virtual ~JavaObject() = default;
};
using JavaRef = std::shared_ptr<JavaObject>;

// An argument or a result of a bridge call: nothing (void, or Java's null), a text (a
// java.lang.String) or any other object.
using JavaValue = std::variant<std::monostate, std::string, JavaRef>;
using JavaArgs = std::vector<JavaValue>;

// The class of the engine's Android player, whose static field "currentActivity" is the
// activity the app runs in.
inline constexpr const char* kAndroidPlayerClass = "org.orrery.engine.Player";

// The bridge to Android's platform classes. Methods and constructors are found by name and by
// the arguments given, as Java would choose among overloads. Every call is synchronous; a
// missing class, field or method, a null object or an exception thrown on the Java side raises
// an engine::Fault, which ends the operation that made the call.
class JavaBridge {
 public:
  virtual ~JavaBridge() = default;
  // A class by its Java name, "android.content.Intent".
  virtual JavaRef findClass(const std::string& name) = 0;
  virtual JavaRef newObject(const JavaRef& cls, const JavaArgs& args) = 0;
  // A public static field that holds an object (or a text).
  virtual JavaValue getStatic(const JavaRef& cls, const std::string& field) = 0;
  virtual JavaValue call(const JavaRef& object, const std::string& method,
                         const JavaArgs& args) = 0;
  virtual JavaValue callStatic(const JavaRef& cls, const std::string& method,
                               const JavaArgs& args) = 0;
};

// The object in a result; faults, saying what was expected, when the result is null or a text.
inline JavaRef javaObject(const JavaValue& value, const std::string& what) {
  if (const auto* o = std::get_if<JavaRef>(&value); o && *o) return *o;
  throw Fault(what + " is " + (std::holds_alternative<std::string>(value) ? "a text" : "null") +
              ", not an object");
}

}  // namespace engine
