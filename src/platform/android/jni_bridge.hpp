#pragma once

#include <jni.h>

#include <string>

#include "engine/java_bridge.hpp"

namespace platform {

// The bridge to Android's classes through JNI, as an Android build of the app uses it.
//
// Methods and constructors are chosen the way Java chooses among overloads: by name, among the
// public ones whose parameters accept the arguments' classes, the most specific one. A text
// goes to Java as a java.lang.String, and a String that comes back is a text again; other
// objects travel as handles that hold a global reference. Every Java exception is caught,
// cleared and raised as an engine::Fault that carries its description.
//
// Calls are made on the thread that is attached to the VM (the app's main thread). Classes are
// looked up with `classLoader` when one is given (on Android, the app's own loader: a native
// thread's FindClass sees only the system's classes), otherwise with FindClass.
class JniBridge : public engine::JavaBridge {
 public:
  explicit JniBridge(JavaVM* vm, jobject classLoader = nullptr);
  ~JniBridge() override;
  JniBridge(const JniBridge&) = delete;
  JniBridge& operator=(const JniBridge&) = delete;

  engine::JavaRef findClass(const std::string& name) override;
  engine::JavaRef newObject(const engine::JavaRef& cls, const engine::JavaArgs& args) override;
  engine::JavaValue getStatic(const engine::JavaRef& cls, const std::string& field) override;
  engine::JavaValue call(const engine::JavaRef& object, const std::string& method,
                         const engine::JavaArgs& args) override;
  engine::JavaValue callStatic(const engine::JavaRef& cls, const std::string& method,
                               const engine::JavaArgs& args) override;

 private:
  JNIEnv* env() const;
  JavaVM* vm_;
  jobject classLoader_ = nullptr;  // a global reference, or none
};

// Texts between the app (UTF-8) and Java (UTF-16). Malformed UTF-8 becomes U+FFFD.
jstring toJavaString(JNIEnv* env, const std::string& utf8);
std::string fromJavaString(JNIEnv* env, jstring s);

}  // namespace platform
