#include "platform/android/jni_bridge.hpp"

#include <string_view>
#include <vector>

#include "engine/fault.hpp"

namespace platform {

namespace {

constexpr jint kModifierStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC

// A Java object held by a global reference for as long as the app keeps a handle to it.
class JniObject final : public engine::JavaObject {
 public:
  JniObject(JavaVM* vm, JNIEnv* env, jobject local) : vm_(vm), ref_(env->NewGlobalRef(local)) {}
  ~JniObject() override {
    void* env = nullptr;
    if (vm_->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK && env) {
      static_cast<JNIEnv*>(env)->DeleteGlobalRef(ref_);
    }
  }
  JniObject(const JniObject&) = delete;
  JniObject& operator=(const JniObject&) = delete;
  jobject get() const { return ref_; }

 private:
  JavaVM* vm_;
  jobject ref_;
};

// The local references one bridge call makes are released when it returns.
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env) : env_(env) {
    if (env_->PushLocalFrame(64) != 0) {
      env_->ExceptionClear();
      throw engine::Fault("the Java VM has no room for another call");
    }
  }
  ~LocalFrame() { env_->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* env_;
};

// A pending Java exception becomes a fault that says where and what.
void check(JNIEnv* env, const std::string& where) {
  if (!env->ExceptionCheck()) return;
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string what = "a Java exception";
  jclass objectClass = env->FindClass("java/lang/Object");
  jmethodID toString =
      objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
  if (toString) {
    auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (!env->ExceptionCheck() && text) what = fromJavaString(env, text);
  }
  env->ExceptionClear();
  throw engine::Fault(where + ": " + what);
}

jmethodID methodOf(JNIEnv* env, const char* cls, const char* name, const char* signature) {
  jclass c = env->FindClass(cls);
  check(env, std::string("looking up ") + cls);
  jmethodID id = env->GetMethodID(c, name, signature);
  check(env, std::string("looking up ") + cls + "." + name);
  return id;
}

jobject objectOf(const engine::JavaRef& ref, const std::string& what) {
  if (!ref) return nullptr;
  const auto* o = dynamic_cast<const JniObject*>(ref.get());
  if (!o) throw engine::Fault(what + " was not made by this bridge");
  return o->get();
}

std::string describeClass(JNIEnv* env, jclass cls) {
  const jmethodID getName = methodOf(env, "java/lang/Class", "getName", "()Ljava/lang/String;");
  auto name = static_cast<jstring>(env->CallObjectMethod(cls, getName));
  check(env, "naming a class");
  return name ? fromJavaString(env, name) : std::string("?");
}

// The arguments of one call as Java values, with the class each one has (none for null).
struct Arguments {
  std::vector<jvalue> values;
  std::vector<jclass> classes;
};

Arguments toJava(JNIEnv* env, const engine::JavaArgs& args) {
  Arguments out;
  for (const auto& a : args) {
    jvalue v{};
    jclass c = nullptr;
    if (const auto* text = std::get_if<std::string>(&a)) {
      v.l = toJavaString(env, *text);
      c = env->GetObjectClass(v.l);
    } else if (const auto* ref = std::get_if<engine::JavaRef>(&a)) {
      v.l = objectOf(*ref, "an argument");
      if (v.l) c = env->GetObjectClass(v.l);
    }
    out.values.push_back(v);
    out.classes.push_back(c);
  }
  return out;
}

engine::JavaValue fromJava(JavaVM* vm, JNIEnv* env, jobject result) {
  if (!result) return {};
  jclass stringClass = env->FindClass("java/lang/String");
  if (env->IsInstanceOf(result, stringClass))
    return fromJavaString(env, static_cast<jstring>(result));
  return std::make_shared<JniObject>(vm, env, result);
}

// A public method or constructor, through reflection.
struct Member {
  jobject reflected = nullptr;
  std::vector<jclass> parameters;
};

// The reflective calls the bridge makes to find members, looked up once per bridge call.
struct Reflection {
  explicit Reflection(JNIEnv* e)
      : env(e),
        getMethods(methodOf(e, "java/lang/Class", "getMethods", "()[Ljava/lang/reflect/Method;")),
        getConstructors(methodOf(e, "java/lang/Class", "getConstructors",
                                 "()[Ljava/lang/reflect/Constructor;")),
        getField(methodOf(e, "java/lang/Class", "getField",
                          "(Ljava/lang/String;)Ljava/lang/reflect/Field;")),
        isPrimitive(methodOf(e, "java/lang/Class", "isPrimitive", "()Z")),
        methodName(methodOf(e, "java/lang/reflect/Method", "getName", "()Ljava/lang/String;")),
        methodModifiers(methodOf(e, "java/lang/reflect/Method", "getModifiers", "()I")),
        methodParameters(
            methodOf(e, "java/lang/reflect/Method", "getParameterTypes", "()[Ljava/lang/Class;")),
        returnType(methodOf(e, "java/lang/reflect/Method", "getReturnType", "()Ljava/lang/Class;")),
        declaringClass(
            methodOf(e, "java/lang/reflect/Member", "getDeclaringClass", "()Ljava/lang/Class;")),
        constructorParameters(methodOf(e, "java/lang/reflect/Constructor", "getParameterTypes",
                                       "()[Ljava/lang/Class;")),
        fieldModifiers(methodOf(e, "java/lang/reflect/Field", "getModifiers", "()I")),
        fieldType(methodOf(e, "java/lang/reflect/Field", "getType", "()Ljava/lang/Class;")) {}

  JNIEnv* env;
  jmethodID getMethods, getConstructors, getField, isPrimitive;
  jmethodID methodName, methodModifiers, methodParameters, returnType, declaringClass;
  jmethodID constructorParameters, fieldModifiers, fieldType;

  std::vector<jclass> parametersOf(jobject member, jmethodID getter) const {
    auto array = static_cast<jobjectArray>(env->CallObjectMethod(member, getter));
    check(env, "reading a method's parameters");
    std::vector<jclass> out;
    const jsize n = env->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i)
      out.push_back(static_cast<jclass>(env->GetObjectArrayElement(array, i)));
    env->DeleteLocalRef(array);
    return out;
  }

  // A class may have hundreds of methods; the ones passed over give their references back at
  // once, so a call stays within the VM's table of local references.
  void release(const Member& m) const {
    for (jclass p : m.parameters) env->DeleteLocalRef(p);
    env->DeleteLocalRef(m.reflected);
  }

  // Keeps the member if it accepts the arguments.
  void consider(std::vector<Member>& candidates, Member m, const Arguments& args) const {
    if (accepts(m, args)) {
      candidates.push_back(std::move(m));
    } else {
      release(m);
    }
  }

  bool primitive(jclass cls) const {
    const bool p = env->CallBooleanMethod(cls, isPrimitive) == JNI_TRUE;
    check(env, "reading a class");
    return p;
  }

  // Whether each argument fits its parameter: objects only, null fits any of them.
  bool accepts(const Member& m, const Arguments& args) const {
    if (m.parameters.size() != args.classes.size()) return false;
    for (std::size_t i = 0; i < m.parameters.size(); ++i) {
      if (primitive(m.parameters[i])) return false;
      if (args.classes[i] && !env->IsAssignableFrom(args.classes[i], m.parameters[i])) return false;
    }
    return true;
  }

  // Java's choice among the members that accept the arguments: the one whose parameters all
  // fit the parameters of every other.
  const Member* mostSpecific(const std::vector<Member>& candidates) const {
    for (const auto& m : candidates) {
      bool fits = true;
      for (const auto& other : candidates) {
        for (std::size_t i = 0; fits && i < m.parameters.size(); ++i) {
          fits = env->IsAssignableFrom(m.parameters[i], other.parameters[i]);
        }
        if (!fits) break;
      }
      if (fits) return &m;
    }
    return nullptr;
  }

  Member methodFor(jclass cls, const std::string& name, bool isStatic,
                   const Arguments& args) const {
    auto methods = static_cast<jobjectArray>(env->CallObjectMethod(cls, getMethods));
    check(env, "listing the methods of " + describeClass(env, cls));
    std::vector<Member> candidates;
    const jsize n = env->GetArrayLength(methods);
    for (jsize i = 0; i < n; ++i) {
      jobject m = env->GetObjectArrayElement(methods, i);
      auto mName = static_cast<jstring>(env->CallObjectMethod(m, methodName));
      check(env, "reading a method's name");
      const bool named = fromJavaString(env, mName) == name;
      env->DeleteLocalRef(mName);
      const jint modifiers = named ? env->CallIntMethod(m, methodModifiers) : 0;
      check(env, "reading a method's modifiers");
      if (!named || ((modifiers & kModifierStatic) != 0) != isStatic) {
        env->DeleteLocalRef(m);
        continue;
      }
      consider(candidates, Member{m, parametersOf(m, methodParameters)}, args);
    }
    return choose(candidates, describeClass(env, cls) + " has no public " +
                                  (isStatic ? "static " : "") + "method " + name);
  }

  Member constructorFor(jclass cls, const Arguments& args) const {
    auto constructors = static_cast<jobjectArray>(env->CallObjectMethod(cls, getConstructors));
    check(env, "listing the constructors of " + describeClass(env, cls));
    std::vector<Member> candidates;
    const jsize n = env->GetArrayLength(constructors);
    for (jsize i = 0; i < n; ++i) {
      jobject c = env->GetObjectArrayElement(constructors, i);
      consider(candidates, Member{c, parametersOf(c, constructorParameters)}, args);
    }
    return choose(candidates, describeClass(env, cls) + " has no public constructor");
  }

  Member choose(const std::vector<Member>& candidates, const std::string& missing) const {
    if (candidates.empty()) throw engine::Fault(missing + " taking these arguments");
    const Member* best = mostSpecific(candidates);
    if (!best) throw engine::Fault(missing + " that these arguments choose unambiguously");
    return *best;
  }

  // What a method gives back: nothing, an object, or a primitive value the bridge cannot carry.
  enum class Returns { Nothing, Object, Primitive };
  Returns returns(jobject method) const {
    auto type = static_cast<jclass>(env->CallObjectMethod(method, returnType));
    check(env, "reading a method's result type");
    if (!primitive(type)) return Returns::Object;
    return describeClass(env, type) == "void" ? Returns::Nothing : Returns::Primitive;
  }

  jclass declaring(jobject member) const {
    auto cls = static_cast<jclass>(env->CallObjectMethod(member, declaringClass));
    check(env, "reading a member's class");
    return cls;
  }
};

// The class of a handle made by findClass.
jclass classOf(JNIEnv* env, const engine::JavaRef& cls) {
  jobject o = objectOf(cls, "the class");
  jclass classClass = env->FindClass("java/lang/Class");
  if (!o || !env->IsInstanceOf(o, classClass)) throw engine::Fault("a Java class was expected");
  return static_cast<jclass>(o);
}

engine::JavaValue invoke(JavaVM* vm, JNIEnv* env, jobject target, jclass cls,
                         const std::string& method, const engine::JavaArgs& args, bool isStatic) {
  const Reflection r(env);
  const Arguments a = toJava(env, args);
  const Member m = r.methodFor(cls, method, isStatic, a);
  const auto returns = r.returns(m.reflected);
  const std::string where = describeClass(env, cls) + "." + method;
  if (returns == Reflection::Returns::Primitive) {
    throw engine::Fault(where + " returns a primitive value, which this bridge does not carry");
  }
  jmethodID id = env->FromReflectedMethod(m.reflected);
  check(env, where);
  jobject result = nullptr;
  if (isStatic) {
    jclass holder = r.declaring(m.reflected);
    if (returns == Reflection::Returns::Nothing)
      env->CallStaticVoidMethodA(holder, id, a.values.data());
    else
      result = env->CallStaticObjectMethodA(holder, id, a.values.data());
  } else {
    if (returns == Reflection::Returns::Nothing)
      env->CallVoidMethodA(target, id, a.values.data());
    else
      result = env->CallObjectMethodA(target, id, a.values.data());
  }
  check(env, where);
  return fromJava(vm, env, result);
}

bool validClassName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.back() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '$';
    if (!ok) return false;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

jstring toJavaString(JNIEnv* env, const std::string& utf8) {
  std::u16string units;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char b = byte(i);
    const std::size_t len = b < 0x80           ? 1
                            : (b >> 5) == 0x6  ? 2
                            : (b >> 4) == 0xE  ? 3
                            : (b >> 3) == 0x1E ? 4
                                               : 0;
    char32_t c = 0xFFFD;
    std::size_t used = 1;
    if (len == 1) {
      c = b;
    } else if (len > 1 && i + len <= utf8.size()) {
      char32_t v = b & (0x7F >> len);
      bool ok = true;
      for (std::size_t k = 1; k < len && ok; ++k) {
        ok = (byte(i + k) & 0xC0) == 0x80;
        v = (v << 6) | (byte(i + k) & 0x3F);
      }
      constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
      if (ok && v >= kLeast[len] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
        c = v;
        used = len;
      }
    }
    i += used;
    if (c >= 0x10000) {
      c -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (c >> 10));
      units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                             static_cast<jsize>(units.size()));
  check(env, "making a Java text");
  return s;
}

std::string fromJavaString(JNIEnv* env, jstring s) {
  const jsize n = env->GetStringLength(s);
  std::u16string units(static_cast<std::size_t>(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    appendUtf8(out, c);
  }
  return out;
}

JniBridge::JniBridge(JavaVM* vm, jobject classLoader) : vm_(vm) {
  if (classLoader) classLoader_ = env()->NewGlobalRef(classLoader);
}

JniBridge::~JniBridge() {
  void* e = nullptr;
  if (classLoader_ && vm_->GetEnv(&e, JNI_VERSION_1_6) == JNI_OK && e) {
    static_cast<JNIEnv*>(e)->DeleteGlobalRef(classLoader_);
  }
}

JNIEnv* JniBridge::env() const {
  void* e = nullptr;
  if (vm_->GetEnv(&e, JNI_VERSION_1_6) != JNI_OK || !e) {
    throw engine::Fault("this thread is not attached to the Java VM");
  }
  return static_cast<JNIEnv*>(e);
}

engine::JavaRef JniBridge::findClass(const std::string& name) {
  if (!validClassName(name)) throw engine::Fault("\"" + name + "\" is not a Java class name");
  JNIEnv* e = env();
  const LocalFrame frame(e);
  jobject cls = nullptr;
  if (classLoader_) {
    const jmethodID loadClass =
        methodOf(e, "java/lang/ClassLoader", "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    cls = e->CallObjectMethod(classLoader_, loadClass, toJavaString(e, name));
  } else {
    std::string path = name;
    for (char& c : path) {
      if (c == '.') c = '/';
    }
    cls = e->FindClass(path.c_str());
  }
  check(e, "no Java class " + name);
  return std::make_shared<JniObject>(vm_, e, cls);
}

engine::JavaRef JniBridge::newObject(const engine::JavaRef& cls, const engine::JavaArgs& args) {
  JNIEnv* e = env();
  const LocalFrame frame(e);
  jclass c = classOf(e, cls);
  const Reflection r(e);
  const Arguments a = toJava(e, args);
  const Member m = r.constructorFor(c, a);
  jmethodID id = e->FromReflectedMethod(m.reflected);
  const std::string where = "new " + describeClass(e, c);
  check(e, where);
  jobject o = e->NewObjectA(c, id, a.values.data());
  check(e, where);
  return std::make_shared<JniObject>(vm_, e, o);
}

engine::JavaValue JniBridge::getStatic(const engine::JavaRef& cls, const std::string& field) {
  JNIEnv* e = env();
  const LocalFrame frame(e);
  jclass c = classOf(e, cls);
  const Reflection r(e);
  const std::string where = describeClass(e, c) + "." + field;
  jobject f = e->CallObjectMethod(c, r.getField, toJavaString(e, field));
  check(e, where);
  const jint modifiers = e->CallIntMethod(f, r.fieldModifiers);
  check(e, where);
  if ((modifiers & kModifierStatic) == 0) throw engine::Fault(where + " is not a static field");
  auto type = static_cast<jclass>(e->CallObjectMethod(f, r.fieldType));
  check(e, where);
  if (r.primitive(type))
    throw engine::Fault(where + " holds a primitive value, which this bridge does not carry");
  jfieldID id = e->FromReflectedField(f);
  check(e, where);
  jobject value = e->GetStaticObjectField(r.declaring(f), id);
  check(e, where);
  return fromJava(vm_, e, value);
}

engine::JavaValue JniBridge::call(const engine::JavaRef& object, const std::string& method,
                                  const engine::JavaArgs& args) {
  JNIEnv* e = env();
  const LocalFrame frame(e);
  jobject target = objectOf(object, "the object");
  if (!target) throw engine::Fault("calling " + method + " on a null Java object");
  return invoke(vm_, e, target, e->GetObjectClass(target), method, args, false);
}

engine::JavaValue JniBridge::callStatic(const engine::JavaRef& cls, const std::string& method,
                                        const engine::JavaArgs& args) {
  JNIEnv* e = env();
  const LocalFrame frame(e);
  return invoke(vm_, e, nullptr, classOf(e, cls), method, args, true);
}

}  // namespace platform
