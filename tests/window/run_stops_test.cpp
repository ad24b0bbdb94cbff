// A run ends when it is asked to, whatever it is doing: SIGTERM and SIGINT, the window's close
// button, another program destroying the window or ending its connection. And a window that
// changes size under a script is read as it is at the screenshot, never past its end.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child.hpp"
#include "support/drive.hpp"
#include "window/close_request.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::Child;
using testing_support::TempDir;

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

bool haveXdotool() {
  return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a command prints, without its line end.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// The shown window of a process, once it has one ("" when none came within a while).
std::string windowOf(pid_t pid) {
  for (int i = 0; i < 100; ++i) {
    std::string ids =
        run("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
    if (!ids.empty()) return ids.substr(0, ids.find('\n'));
    std::this_thread::sleep_for(100ms);
  }
  return {};
}

enum class Kind { DriveFile, DriveInput, WindowScript, WindowStay };

struct StopCase {
  const char* name;
  Kind kind;
  int signal;
};

const StopCase kStopCases[] = {
    {"drive script file, SIGTERM", Kind::DriveFile, SIGTERM},
    {"drive script file, SIGINT", Kind::DriveFile, SIGINT},
    {"drive waiting on standard input, SIGTERM", Kind::DriveInput, SIGTERM},
    {"drive waiting on standard input, SIGINT", Kind::DriveInput, SIGINT},
    {"window script, SIGTERM", Kind::WindowScript, SIGTERM},
    {"window script, SIGINT", Kind::WindowScript, SIGINT},
    {"window after its script, SIGTERM", Kind::WindowStay, SIGTERM},
    {"window after its script, SIGINT", Kind::WindowStay, SIGINT},
};

// A setting written, a line that says the run got there, then an hour of frames.
const char* kBusyScript = "setting Muted 1\nmemory\ndt 0.0005\nwait 3600\nmemory\n";

class StopSignals : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignals, EndTheRunWithinAFrameAndKeepWhatWasWritten) {
  const StopCase& c = GetParam();
  const bool window = c.kind == Kind::WindowScript || c.kind == Kind::WindowStay;
  if (window && !haveDisplay()) GTEST_SKIP() << "no display (run under scripts/with-display)";
  TempDir dir, tmp;
  const std::string settings = dir.file("settings.json");
  std::vector<std::string> argv;
  Child::Options options;
  // The driver's own temporary folder goes there, so that the test sees it removed.
  options.env = {{"TMPDIR", tmp.path()}};
  switch (c.kind) {
    case Kind::DriveFile:
      dir.write("script.drive", std::string("start MainMenuFinal\n") + kBusyScript);
      argv = {ORRERY_BINARY, "drive", dir.file("script.drive")};
      break;
    case Kind::DriveInput:
      argv = {ORRERY_BINARY, "drive", "-"};
      break;
    case Kind::WindowScript:
      dir.write("script.drive", std::string("start MainMenuFinal\n") + kBusyScript);
      argv = {ORRERY_BINARY, "--script", dir.file("script.drive"), "--size", "640x480", "--no-ads",
              "--settings",  settings};
      break;
    case Kind::WindowStay:
      dir.write("script.drive", "start MainMenuFinal\nsetting Muted 1\nmemory\n");
      argv = {ORRERY_BINARY, "--script",   dir.file("script.drive"),
              "--stay",      "--size",     "640x480",
              "--no-ads",    "--settings", settings};
      break;
  }
  Child child(argv, options);
  if (c.kind == Kind::DriveInput) child.write("start MainMenuFinal\nsetting Muted 1\nmemory\n");
  const std::string first = child.readLine(60s);
  ASSERT_NE(first.find("\"memory\""), std::string::npos) << c.name << ": " << first;
  // Into the frames of the wait (or the window's own loop, or the wait for the next line).
  std::this_thread::sleep_for(300ms);
  const auto sent = std::chrono::steady_clock::now();
  child.signal(c.signal);
  const int status = child.wait(20s);
  const auto took = std::chrono::steady_clock::now() - sent;
  EXPECT_EQ(status, 128 + c.signal) << c.name << ": " << child.err();
  // Frames of a software renderer under a loaded machine are slow, a second at the worst.
  EXPECT_LT(took, 5s) << c.name;
  EXPECT_EQ(child.readLine(0ms), "") << c.name << ": nothing after the stop";
  EXPECT_EQ(child.err().find("Sanitizer"), std::string::npos) << child.err();
  if (c.kind == Kind::DriveFile || c.kind == Kind::WindowScript) {
    const std::string said = std::string("line 5: stopped by ") +
                             (c.signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                             "; the rest of the script was not run";
    EXPECT_NE(child.err().find(said), std::string::npos) << c.name << ": " << child.err();
  }
  if (window) {
    const auto j = nlohmann::json::parse(readFile(settings), nullptr, false);
    EXPECT_TRUE(j.is_object() && j.value("Muted", 0) == 1) << c.name << ": " << readFile(settings);
  }
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path(), ec))
      << c.name << ": the driver's temporary folder stays behind";
}

INSTANTIATE_TEST_SUITE_P(RunKinds, StopSignals, ::testing::ValuesIn(kStopCases), [](const auto& p) {
  std::string n = p.param.name;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

// The close button during a script and after it: the run ends as at the end of the script.
TEST(WindowClose, EndsAScriptAtItsNextFrameAndTheWindowAfterIt) {
  if (!haveDisplay() || !haveXdotool()) GTEST_SKIP() << "needs a display and xdotool";
  for (const bool stay : {false, true}) {
    TempDir dir;
    const std::string settings = dir.file("settings.json");
    dir.write("script.drive", std::string("start MainMenuFinal\n") +
                                  (stay ? "setting Muted 1\nmemory\n" : kBusyScript));
    std::vector<std::string> argv{ORRERY_BINARY, "--script", dir.file("script.drive"),
                                  "--size",      "640x480",  "--no-ads",
                                  "--settings",  settings};
    if (stay) argv.push_back("--stay");
    Child child(argv);
    ASSERT_NE(child.readLine(60s).find("\"memory\""), std::string::npos);
    const std::string window = windowOf(child.pid());
    ASSERT_FALSE(window.empty()) << "no window shown";
    ASSERT_TRUE(testing_support::askToClose(window));
    EXPECT_EQ(child.wait(20s), 0) << child.err();
    if (!stay) {
      EXPECT_NE(child.err().find("the window was closed at line 5 of the script"),
                std::string::npos)
          << child.err();
    }
    const auto j = nlohmann::json::parse(readFile(settings), nullptr, false);
    EXPECT_TRUE(j.is_object() && j.value("Muted", 0) == 1) << readFile(settings);
  }
}

// Another program ends the window: one sentence that says so, never Xlib's dump of the request.
TEST(WindowEndedByAnother, SaysSoInOneSentence) {
  if (!haveDisplay() || !haveXdotool()) GTEST_SKIP() << "needs a display and xdotool";
  const struct {
    const char* xdotool;
    const char* said;
  } cases[] = {
      {"windowclose", "another program destroyed the window"},
      {"windowkill", "the connection to the display was lost"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("script.drive", "start MainMenuFinal\nmemory\n");
    Child child({ORRERY_BINARY, "--script", dir.file("script.drive"), "--stay", "--size", "640x480",
                 "--no-ads", "--settings", dir.file("settings.json")});
    ASSERT_NE(child.readLine(60s).find("\"memory\""), std::string::npos);
    const std::string window = windowOf(child.pid());
    ASSERT_FALSE(window.empty());
    run(std::string("xdotool ") + c.xdotool + " " + window);
    EXPECT_EQ(child.wait(20s), 1) << c.xdotool << ": " << child.err();
    const std::string& err = child.err();
    EXPECT_NE(err.find(c.said), std::string::npos) << c.xdotool << ": " << err;
    EXPECT_EQ(err.find("X Error of failed request"), std::string::npos) << err;
    EXPECT_EQ(err.find("Major opcode"), std::string::npos) << err;
  }
}

// The width and height a PNG file says it has (0 when it is no PNG).
std::pair<int, int> pngSize(const std::string& path) {
  const std::string s = readFile(path);
  if (s.size() < 24 || s.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](std::size_t at) {
    return (static_cast<unsigned char>(s[at]) << 24) |
           (static_cast<unsigned char>(s[at + 1]) << 16) |
           (static_cast<unsigned char>(s[at + 2]) << 8) | static_cast<unsigned char>(s[at + 3]);
  };
  return {be(16), be(20)};
}

// Screenshots taken right after another program changed the window's size, shrinking above
// all, with no frame between: each is the window at the size it had before the change or
// after it, whole.
TEST(WindowResize, ScreenshotsRightAfterAShrinkAreTheWindowAsItIs) {
  if (!haveDisplay() || !haveXdotool()) GTEST_SKIP() << "needs a display and xdotool";
  TempDir dir;
  Child child({ORRERY_BINARY, "--script", "-", "--size", "1200x900", "--no-ads", "--settings",
               dir.file("settings.json")});
  child.write("start MainMenuFinal\nframe 2\nmemory\n");
  ASSERT_NE(child.readLine(60s).find("\"memory\""), std::string::npos);
  const std::string window = windowOf(child.pid());
  ASSERT_FALSE(window.empty());
  const std::pair<int, int> sizes[] = {{1000, 760}, {640, 480}, {1200, 900}, {400, 360},
                                       {900, 1100}, {320, 320}, {800, 600},  {520, 700},
                                       {1280, 720}, {330, 900}, {700, 340},  {360, 360}};
  std::pair<int, int> before{1200, 900};
  int k = 0;
  for (const auto& [w, h] : sizes) {
    run("xdotool windowsize --sync " + window + " " + std::to_string(w) + " " + std::to_string(h) +
        " 2>/dev/null");
    const std::string shot = dir.file("shot-" + std::to_string(k++) + ".png");
    child.write("screenshot " + shot + "\nmemory\n");
    ASSERT_NE(child.readLine(60s).find("\"memory\""), std::string::npos)
        << "after the shot at " << w << "x" << h << ": " << (child.wait(5s), child.err());
    const auto got = pngSize(shot);
    EXPECT_TRUE(got == std::make_pair(w, h) || got == before)
        << "at " << w << "x" << h << " (before " << before.first << "x" << before.second
        << ") the shot is " << got.first << "x" << got.second;
    before = {w, h};
  }
  child.closeInput();
  EXPECT_EQ(child.wait(30s), 0) << child.err();
}

}  // namespace
