// The desktop's platform services: links handed to the desktop's opener without a shell, quit
// and cancel, the global volume through SDL_mixer, and the bridge that turns a share chooser
// into a copy to the clipboard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include "support/fixture_op.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

#include <SDL_mixer.h>

#include "app/drive/fixture.hpp"
#include "engine/binding.hpp"
#include "engine/world.hpp"
#include "platform/common/android_emulation.hpp"
#include "platform/desktop/desktop_app.hpp"
#include "platform/desktop/desktop_bridge.hpp"
#include "platform/desktop/link_opener.hpp"
#include "platform/desktop/sdl_audio.hpp"
#include "platform/desktop/sdl_clipboard.hpp"
#include "support/drive.hpp"

namespace {

using testing_support::TempDir;

std::string read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits for a file that a started program writes; the opener does not wait for its child.
bool appears(const std::string& file) {
  for (int i = 0; i < 500; ++i) {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A stand-in for xdg-open that writes how many arguments it got and each one, a line each.
class RecordingOpener {
 public:
  RecordingOpener() {
    dir.write("opener",
              "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.out.tmp\" && mv \"$0.out.tmp\" "
              "\"$0.out\"\n");
    ::chmod(program().c_str(), 0755);
  }
  std::string program() const { return dir.file("opener"); }
  std::string output() const { return dir.file("opener.out"); }
  TempDir dir;
};

// Calls one operation of a fixture of `cls` in a world with these platform services.
std::vector<std::string> runOp(engine::Platform& p, const char* cls, const char* op) {
  return testing_support::runFixtureOp(p, cls, op);
}

TEST(DesktopLinks, StoreLinksBecomeTheStoresWebPageAndOnlyWebLinksPass) {
  struct Case {
    const char* url;
    const char* opened;  // nullptr: not opened
  };
  const Case cases[] = {
      {"market://details?id=com.orrery.solarsystem",
       "https://" ORRERY_STORE_WEB_HOST "/store/apps/details?id=com.orrery.solarsystem"},
      {"https://example.org/a?b=c", "https://example.org/a?b=c"},
      {"http://example.org/", "http://example.org/"},
      {"market://details?id=com.x;touch pwned", nullptr},
      {"market://details?id=com.x y", nullptr},
      {"market://details?id=com.x'y", nullptr},
      {"market://details?id=", nullptr},
      {"market://search?q=orrery", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"--help", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto link = platform::desktopLink(c.url);
    if (c.opened) {
      EXPECT_EQ(link, std::optional<std::string>(c.opened)) << c.url;
    } else {
      EXPECT_EQ(link, std::nullopt) << c.url;
    }
  }
}

TEST(DesktopLinks, TheLinkIsTheOpenersOneArgumentAndNoShellReadsIt) {
  RecordingOpener opener;
  const std::string link = "https://example.org/a b;touch " + opener.dir.file("PWNED1") +
                           " $(touch " + opener.dir.file("PWNED2") + ") `touch " +
                           opener.dir.file("PWNED3") + "` | x & y";
  std::vector<std::string> warned;
  platform::LinkOpener open(opener.program(), [&](const std::string& m) { warned.push_back(m); });
  ASSERT_TRUE(open.open(link));
  ASSERT_TRUE(appears(opener.output()));
  EXPECT_EQ(read(opener.output()), "1\n" + link + "\n");
  for (const char* f : {"PWNED1", "PWNED2", "PWNED3"})
    EXPECT_FALSE(std::filesystem::exists(opener.dir.file(f))) << f;
  EXPECT_TRUE(warned.empty());
}

TEST(DesktopLinks, AnOpenerThatCannotStartIsLoggedOnce) {
  std::vector<std::string> warned;
  platform::LinkOpener open("/nonexistent/xdg-open",
                            [&](const std::string& m) { warned.push_back(m); });
  EXPECT_FALSE(open.open("https://example.org/"));
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("cannot start /nonexistent/xdg-open"), std::string::npos) << warned[0];
}

TEST(DesktopApplication, RatesThroughTheStoresWebPageAndRefusesABadIdentifierBeforeTheOpener) {
  for (const char* each : {"com.bad id;touch PWNED", "org.example.good"}) {
    const std::string id = each;
    SCOPED_TRACE(id);
    RecordingOpener opener;
    platform::LinkOpener open(opener.program());
    platform::DesktopApplication app(id, open);
    engine::Platform p;
    p.app = &app;
    const auto faults = runOp(p, "MainMenu", "RateUs");
    if (id == "org.example.good") {
      EXPECT_TRUE(faults.empty());
      ASSERT_TRUE(appears(opener.output()));
      EXPECT_EQ(read(opener.output()),
                "1\nhttps://" ORRERY_STORE_WEB_HOST "/store/apps/details?id=org.example.good\n");
    } else {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_NE(faults[0].find("may hold only letters"), std::string::npos) << faults[0];
      // The opener was never started: a later good link is the only one it ever sees.
      open.open("https://example.org/after");
      ASSERT_TRUE(appears(opener.output()));
      EXPECT_EQ(read(opener.output()), "1\nhttps://example.org/after\n");
    }
  }
}

TEST(DesktopApplication, QuitIsARequestThatCancelWithdrawsAndOtherLinksAreOnlyLogged) {
  RecordingOpener opener;
  platform::LinkOpener open(opener.program());
  std::vector<std::string> warned;
  platform::DesktopApplication app(platform::desktopPackageId(), open,
                                   [&](const std::string& m) { warned.push_back(m); });
  EXPECT_EQ(app.packageId(), ORRERY_PACKAGE_ID);
  EXPECT_FALSE(app.quitRequested());
  app.cancelQuit();
  EXPECT_FALSE(app.quitRequested()) << "a cancel with no quit under way changes nothing";
  app.quit();
  EXPECT_TRUE(app.quitRequested());
  app.cancelQuit();
  EXPECT_FALSE(app.quitRequested());
  app.openUrl("file:///etc/passwd");
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("cannot open the link file:///etc/passwd"), std::string::npos);
}

TEST(DesktopBridge, AShareChooserCopiesTheLinkToTheClipboardAndSaysSo) {
  std::vector<std::string> copied, said;
  platform::DesktopBridge bridge(
      [&](const std::string& t) {
        copied.push_back(t);
        return true;
      },
      [&](const std::string& m) { said.push_back(m); });
  RecordingOpener opener;
  platform::LinkOpener open(opener.program());
  platform::DesktopApplication app("org.example.sky", open);
  engine::Platform p;
  p.app = &app;
  p.java = &bridge;
  for (const char* cls : {"MainMenu", "Settings"}) {
    SCOPED_TRACE(cls);
    copied.clear();
    said.clear();
    EXPECT_TRUE(runOp(p, cls, "share").empty());
    EXPECT_EQ(copied, std::vector<std::string>{"https://" ORRERY_STORE_WEB_HOST
                                               "/store/apps/details?id=org.example.sky"});
    EXPECT_EQ(said, std::vector<std::string>{platform::kCopiedNotice});
  }
}

TEST(DesktopBridge, AnythingButASendChooserFailsAsAMissingClassWould) {
  bool copyWorks = true;
  int copies = 0, notices = 0;
  platform::DesktopBridge bridge(
      [&](const std::string&) {
        ++copies;
        return copyWorks;
      },
      [&](const std::string&) { ++notices; });
  const engine::JavaRef intentClass = bridge.findClass("android.content.Intent");
  const engine::JavaRef activity = engine::javaObject(
      bridge.getStatic(bridge.findClass(engine::kAndroidPlayerClass), "currentActivity"),
      "activity");
  auto intentWith = [&](const char* action, const char* text) {
    engine::JavaRef i = bridge.newObject(intentClass, {});
    bridge.call(i, "setAction", {std::string(action)});
    if (text)
      bridge.call(i, "putExtra", {bridge.getStatic(intentClass, "EXTRA_TEXT"), std::string(text)});
    return i;
  };
  auto chooserOf = [&](const engine::JavaRef& i) {
    return bridge.callStatic(intentClass, "createChooser", {i, std::string("Share Via")});
  };
  struct Case {
    const char* what;
    std::function<void()> step;
    const char* fault;
  };
  const std::vector<Case> cases = {
      {"another class", [&] { bridge.findClass("android.widget.Toast"); },
       "no Java class android.widget.Toast"},
      {"another field", [&] { bridge.getStatic(intentClass, "ACTION_VIEW"); },
       "no static field ACTION_VIEW"},
      {"another method",
       [&] { bridge.call(bridge.newObject(intentClass, {}), "setData", {std::string("x")}); },
       "has no method setData"},
      {"a constructor with arguments",
       [&] { bridge.newObject(intentClass, {std::string("android.intent.action.VIEW")}); },
       "no such Java constructor"},
      {"an intent started without a chooser",
       [&] { bridge.call(activity, "startActivity", {intentWith(platform::kActionSend, "t")}); },
       "only a share chooser"},
      {"a chooser of another action",
       [&] {
         bridge.call(activity, "startActivity",
                     {chooserOf(intentWith("android.intent.action.VIEW", "t"))});
       },
       "only a send intent with a text"},
      {"a send with no text",
       [&] {
         bridge.call(activity, "startActivity",
                     {chooserOf(intentWith(platform::kActionSend, nullptr))});
       },
       "only a send intent with a text"},
      {"a clipboard that refuses",
       [&] {
         copyWorks = false;
         bridge.call(activity, "startActivity",
                     {chooserOf(intentWith(platform::kActionSend, "t"))});
       },
       "cannot put the shared text on the clipboard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.step();
      ADD_FAILURE() << "no fault";
    } catch (const engine::Fault& f) {
      EXPECT_NE(std::string(f.what()).find(c.fault), std::string::npos) << f.what();
    }
  }
  EXPECT_EQ(copies, 1) << "only the refusing clipboard was asked";
  EXPECT_EQ(notices, 0);
}

TEST(SdlClipboard, CopiesWhenTheVideoIsRunningAndRefusesOtherwise) {
  EXPECT_FALSE(platform::copyToClipboard("early")) << "no video yet";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
  EXPECT_TRUE(platform::copyToClipboard("https://example.org/?id=a.b"));
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "https://example.org/?id=a.b");
  SDL_free(text);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A second of silence, 8-bit mono, as a WAV file.
void writeSilence(const std::string& file) {
  const std::uint32_t rate = 8000, bytes = rate;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate);
  u16(1);
  u16(8);
  out.write("data", 4);
  u32(bytes);
  const std::string silence(bytes, '\x80');
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

TEST(SdlAudio, TheGlobalVolumeReachesTheMixerAndTracksComeFromTheAudioFolder) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir tracks;
  writeSilence(tracks.file("space-ambience.wav"));
  std::vector<std::string> warned;
  platform::SdlAudio audio(tracks.path(), [&](const std::string& m) { warned.push_back(m); });
  if (!audio.deviceOpen()) GTEST_SKIP() << "no SDL audio: " << (warned.empty() ? "" : warned[0]);
  EXPECT_EQ(audio.volume(), 1.0f) << "full volume at launch";
  for (const auto& [set, kept, mixer] :
       std::vector<std::tuple<float, float, int>>{{0.0f, 0.0f, 0},
                                                  {1.0f, 1.0f, MIX_MAX_VOLUME},
                                                  {0.5f, 0.5f, 64},
                                                  {3.0f, 1.0f, MIX_MAX_VOLUME},
                                                  {-1.0f, 0.0f, 0}}) {
    audio.setVolume(set);
    EXPECT_EQ(audio.volume(), kept) << set;
    EXPECT_EQ(audio.mixerMusicVolume(), mixer) << set;
  }
  audio.playTrack("space-ambience", true);
  EXPECT_TRUE(audio.musicPlaying());
  EXPECT_TRUE(warned.empty()) << warned[0];
  audio.playTrack("no-such-track", true);
  audio.playTrack("../space-ambience", true);
  ASSERT_EQ(warned.size(), 2u);
  EXPECT_NE(warned[0].find("no audio file for track \"no-such-track\""), std::string::npos)
      << warned[0];
  EXPECT_NE(warned[1].find("is not a file name"), std::string::npos) << warned[1];
  EXPECT_TRUE(audio.musicPlaying()) << "the music that plays goes on";
}

}  // namespace
