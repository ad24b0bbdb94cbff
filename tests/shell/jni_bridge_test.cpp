// The JNI bridge inside a real JVM, with the stand-in Java classes of tests/shell/java for
// Android's intent, the activity and the engine's player: the share operation's steps run
// through real JNI, and the intent that arrives at the activity is read back on the Java side.
#include <gtest/gtest.h>

#include <jni.h>
#include "support/fixture_op.hpp"

#include <string>
#include <vector>

#include "app/drive/fixture.hpp"
#include "engine/binding.hpp"
#include "engine/world.hpp"
#include "platform/android/jni_bridge.hpp"
#include "platform/headless/recording.hpp"

namespace {

using engine::JavaArgs;
using engine::JavaRef;
using engine::JavaValue;

// One JVM per process: JNI cannot make a second one.
JavaVM* vm() {
  static JavaVM* const made = [] {
    std::string classPath = std::string("-Djava.class.path=") + ORRERY_JAVA_STANDINS;
    std::string noSignals = "-Xrs";
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    options[1].optionString = noSignals.data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* v = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&v, &env, &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
    return v;
  }();
  return made;
}

JNIEnv* env() {
  void* e = nullptr;
  vm()->GetEnv(&e, JNI_VERSION_1_8);
  return static_cast<JNIEnv*>(e);
}

std::string text(const JavaValue& v) {
  const auto* s = std::get_if<std::string>(&v);
  return s ? *s : "<not a text>";
}

// Records the faults of a world, as "CLASS.OP: what".

class JniBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(vm(), nullptr) << "the JVM did not start";
    bridge = std::make_unique<platform::JniBridge>(vm());
    intent = bridge->findClass("android.content.Intent");
    activity = bridge->findClass("android.app.Activity");
    player = bridge->findClass("org.orrery.engine.Player");
    bridge->callStatic(intent, "reset", {});
    bridge->callStatic(activity, "reset", {});
    bridge->callStatic(player, "attach", {});
  }

  // Runs an operation of a fixture behaviour through a world whose platform has this bridge.
  std::vector<std::string> runOp(const char* cls, const char* op, const std::string& package) {
    platform::EventLog log;
    platform::RecordingApplication app(log, package);
    platform::RecordingAudio audio(log);  // the settings panel's music toggle starts with it
    engine::Platform p;
    p.app = &app;
    p.audio = &audio;
    p.java = bridge.get();
    return testing_support::runFixtureOp(p, cls, op);
  }

  JavaValue started() { return bridge->getStatic(activity, "started"); }

  std::unique_ptr<platform::JniBridge> bridge;
  JavaRef intent, activity, player;
};

const char* const kShared =
    "action=android.intent.action.CHOOSER type=null "
    "android.intent.extra.INTENT={action=android.intent.action.SEND type=text/plain "
    "android.intent.extra.SUBJECT=Share App "
    "android.intent.extra.TEXT=https://" ORRERY_STORE_WEB_HOST
    "/store/apps/details?id=org.example.sky} "
    "android.intent.extra.TITLE=Share Via";

TEST_F(JniBridge, ShareRaisesTheChooserThroughRealJniFromTheMenuAndTheSettingsPanel) {
  for (const char* cls : {"MainMenu", "Settings"}) {
    SCOPED_TRACE(cls);
    bridge->callStatic(intent, "reset", {});
    bridge->callStatic(activity, "reset", {});
    EXPECT_TRUE(runOp(cls, "share", "org.example.sky").empty());
    EXPECT_EQ(text(started()), kShared);
    // Java chose the same overloads a Java caller would: the String one of putExtra's.
    EXPECT_EQ(text(bridge->getStatic(intent, "calls")),
              "Intent(); setAction(String); setType(String); putExtra(String,String); "
              "putExtra(String,String); createChooser(Intent,CharSequence); Intent(String)");
  }
}

TEST_F(JniBridge, ShareWithNoCurrentActivityFaultsAndStartsNothing) {
  bridge->callStatic(player, "detach", {});
  const auto faults = runOp("MainMenu", "share", "org.example.sky");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("the current activity is null"), std::string::npos) << faults[0];
  EXPECT_TRUE(std::holds_alternative<std::monostate>(started()));
  EXPECT_EQ(text(bridge->getStatic(intent, "calls")).find("createChooser"), std::string::npos)
      << "no step after the fault runs";
}

TEST_F(JniBridge, AJavaExceptionBecomesAFaultAndTheBridgeGoesOn) {
  bridge->callStatic(activity, "refuseStarts", {});
  const auto faults = runOp("Settings", "share", "org.example.sky");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("java.lang.IllegalStateException: this activity refuses"),
            std::string::npos)
      << faults[0];
  EXPECT_FALSE(env()->ExceptionCheck()) << "the exception was cleared";
  bridge->callStatic(activity, "reset", {});
  EXPECT_TRUE(runOp("Settings", "share", "org.example.sky").empty());
  EXPECT_EQ(text(started()), kShared);
}

TEST_F(JniBridge, ABadPackageIdentifierFaultsBeforeAnyJavaCall) {
  const auto faults = runOp("MainMenu", "share", "org.example'; rm -rf ~");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("may hold only letters"), std::string::npos) << faults[0];
  EXPECT_EQ(text(bridge->getStatic(intent, "calls")), "");
}

TEST_F(JniBridge, MissingClassesFieldsAndMethodsFault) {
  struct Case {
    const char* what;
    std::function<void()> step;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {"a missing class", [&] { bridge->findClass("android.content.NoSuchThing"); },
       "no Java class android.content.NoSuchThing"},
      {"a class name that is not one", [&] { bridge->findClass("../etc;passwd"); },
       "is not a Java class name"},
      {"a missing static field", [&] { bridge->getStatic(intent, "ACTION_FLY"); },
       "NoSuchFieldException"},
      {"a field that is not static", [&] { bridge->getStatic(player, "name"); },
       "is not a static field"},
      {"a primitive field", [&] { bridge->getStatic(intent, "notAnObject"); },
       "holds a primitive value"},
      {"a missing method", [&] { bridge->call(bridge->newObject(intent, {}), "fly", {}); },
       "has no public method fly"},
      {"arguments no overload takes",
       [&] {
         bridge->call(bridge->newObject(intent, {}), "setAction",
                      {std::string("a"), std::string("b")});
       },
       "has no public method setAction taking these arguments"},
      {"an instance method called statically",
       [&] { bridge->callStatic(intent, "setType", {std::string("text/plain")}); },
       "has no public static method setType"},
      {"a method with a primitive result",
       [&] { bridge->call(bridge->newObject(intent, {}), "extraCount", {}); },
       "returns a primitive value"},
      {"a call on null", [&] { bridge->call(nullptr, "setType", {}); }, "on a null Java object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.step();
      ADD_FAILURE() << "no fault";
    } catch (const engine::Fault& f) {
      EXPECT_NE(std::string(f.what()).find(c.fault), std::string::npos) << f.what();
    }
    EXPECT_FALSE(env()->ExceptionCheck());
  }
}

TEST_F(JniBridge, TextsCrossInBothDirectionsIntact) {
  const JavaRef i = bridge->newObject(intent, {});
  const std::vector<std::string> texts = {"", "plain", "Ünïcødé ☉", "astral 🪐 sign",
                                          std::string("nul\0byte", 8)};
  for (const std::string& s : texts) {
    bridge->call(i, "setAction", {s});
    EXPECT_EQ(text(bridge->call(i, "getAction", {})), s);
  }
  bridge->call(i, "setAction", {std::string("bad \xff\xfe byte")});
  EXPECT_EQ(text(bridge->call(i, "getAction", {})), "bad \xEF\xBF\xBD\xEF\xBF\xBD byte");
  bridge->call(i, "setAction", {JavaValue{}});
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge->call(i, "getAction", {})))
      << "null goes to Java and comes back as nothing";
}

TEST_F(JniBridge, ClassesCanComeFromAGivenClassLoader) {
  JNIEnv* e = env();
  jclass loaderClass = e->FindClass("java/lang/ClassLoader");
  jmethodID system =
      e->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = e->CallStaticObjectMethod(loaderClass, system);
  platform::JniBridge viaLoader(vm(), loader);
  const JavaRef cls = viaLoader.findClass("android.content.Intent");
  EXPECT_EQ(text(viaLoader.getStatic(cls, "ACTION_SEND")), "android.intent.action.SEND");
  EXPECT_THROW(viaLoader.findClass("android.content.NoSuchThing"), engine::Fault);
  e->DeleteLocalRef(loader);
}

}  // namespace
