// What the app says when it cannot start the way it was asked to: one line, naming what is
// wrong and what to do. And a cache folder it cannot write: Mesa's shader cache is off for the
// run (it dies of a bus error on a full disk), said once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/child.hpp"
#include "support/drive.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::Child;
using testing_support::TempDir;

// An empty DISPLAY counts as no display, the same as an unset one.
bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Each search starts one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One faulty start: the arguments and environment to run with, the exit status expected, and a
// piece of text that standard error must contain. "DIR" may stand in the expected text as well as
// in the arguments.
struct Message {
  const char* what;
  std::vector<std::string> args;  // after the binary; "DIR" is a fresh folder
  std::vector<std::pair<std::string, std::string>> env;
  int status;
  const char* said;
};

// The expected status tells two kinds of fault apart: 1 where no display can be opened, 2 where an
// argument is wrong. The display cases also empty WAYLAND_DISPLAY and SDL_VIDEODRIVER, so that
// values from the machine running the test do not choose another way to a window.
const Message kMessages[] = {
    {"a display named that does not answer",
     {"--size", "640x480"},
     {{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
     1,
     "cannot open the display \":4711\" that DISPLAY names: no X server answers there; start one "
     "or set DISPLAY"},
    {"no display at all",
     {"--size", "640x480"},
     {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
     1,
     "(DISPLAY is not set); run orrery on a desktop, or under a virtual display"},
    {"a size below the range",
     {"--size", "1x1"},
     {},
     2,
     "--size takes WxH from 160x160 to 16384x16384, such as 1280x720 or 720x1280, not \"1x1\""},
    {"a size above the range", {"--size", "20000x100"}, {}, 2, "from 160x160 to 16384x16384"},
    {"a window script that is a folder",
     {"--script", "DIR"},
     {},
     2,
     "cannot read script DIR: it is a folder, not a file; name a script file in it"},
    {"a driver script that is a folder",
     {"drive", "DIR"},
     {},
     2,
     "orrery drive: cannot read script DIR: it is a folder"},
    {"a missing window script",
     {"--script", "DIR/none.drive"},
     {},
     2,
     "cannot read script: DIR/none.drive: cannot be read (No such file or directory)"},
    {"a content folder that is missing",
     {"--content", "DIR/content"},
     {},
     2,
     "the content folder DIR/content does not exist or is not a folder; name the folder that "
     "holds the scenes with --content DIR"},
    {"the driver's content folder missing",
     {"drive", "--content", "DIR/content"},
     {},
     2,
     "orrery drive: the content folder DIR/content does not exist"},
};

class StartMessages : public ::testing::TestWithParam<Message> {};

TEST_P(StartMessages, SayWhatIsWrongAndWhatToDoInOneLine) {
  const Message& m = GetParam();
  TempDir dir;
  // Puts the fresh folder's path in place of "DIR", in arguments and expected text alike. In the
  // message for a missing content folder, the "DIR" of "DIR/content" is replaced while the one
  // that ends the text after "--content " stays. The argument "DIR/content" is a string of its own
  // with "DIR" at 0, so it is replaced.
  auto fill = [&](std::string s) {
    for (auto at = s.find("DIR"); at != std::string::npos; at = s.find("DIR", at)) {
      // "--content DIR" in a message is the option's own word, not the folder.
      if (at >= 10 && s.compare(at - 10, 10, "--content ") == 0 && at + 3 == s.size()) break;
      s.replace(at, 3, dir.path());
      // Going on after the inserted path keeps the loop from replacing a "DIR" that the path
      // itself might contain.
      at += dir.path().size();
    }
    return s;
  };
  std::vector<std::string> argv{ORRERY_BINARY};
  for (const auto& a : m.args) argv.push_back(fill(a));
  Child::Options options;
  options.env = m.env;
  Child child(argv, options);
  // A run that reads standard input meets its end instead of waiting for more.
  child.closeInput();
  EXPECT_EQ(child.wait(30s), m.status) << m.what << ": " << child.err();
  const std::string& err = child.err();
  EXPECT_NE(err.find(fill(m.said)), std::string::npos) << m.what << ": " << err;
  // Exactly one line end in the whole of standard error, so an extra line from a library fails the
  // case too.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << m.what << ": one line, not " << err;
}

// GoogleTest takes only letters, digits and underscores in these names, so "a size below the
// range" becomes "a_size_below_the_range". Two cases must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Faults, StartMessages, ::testing::ValuesIn(kMessages), [](const auto& p) {
  std::string n = p.param.what;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

// A GL driver that cannot be loaded: whatever Mesa says of it, the app's own word is one
// sentence, never Xlib's dump of the failed request.
TEST(BrokenGlDriver, EndsInOneSentence) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (run under scripts/with-display)";
  TempDir dir;
  dir.write("script.drive", "start MainMenuFinal\nframe 2\n");
  // The folder "none" is not created, so Mesa is pointed at a place that holds no drivers.
  Child child({ORRERY_BINARY, "--script", dir.file("script.drive"), "--size", "640x480",
               "--settings", dir.file("settings.json")},
              {{{"LIBGL_DRIVERS_PATH", dir.file("none")}, {"LIBGL_ALWAYS_SOFTWARE", "1"}}});
  const int status = child.wait(60s);
  const std::string& err = child.err();
  EXPECT_EQ(err.find("X Error of failed request"), std::string::npos) << err;
  EXPECT_EQ(err.find("Major opcode"), std::string::npos) << err;
  // A run that succeeds all the same passes. Only a failing one must exit with 1 and give one of
  // the two sentences.
  if (status != 0) {
    EXPECT_EQ(status, 1) << err;
    EXPECT_TRUE(err.find("orrery: the display refused a request of the window") !=
                    std::string::npos ||
                err.find("orrery: cannot open a window with OpenGL 3.3") != std::string::npos)
        << err;
  }
}

// One state of the cache folder, whether the environment has already settled the matter, and
// whether the warning is then due.
struct CacheCase {
  const char* what;
  enum { Writable, FileInPlace, FullDisk } folder;
  bool envDecides;  // MESA_SHADER_CACHE_DISABLE is set already
  bool warned;
};

// The last two rows share the full disk and differ only in the environment variable, which shows
// that a value already set silences the warning.
const CacheCase kCacheCases[] = {
    {"a folder that can be written", CacheCase::Writable, false, false},
    {"a file where the folder should be", CacheCase::FileInPlace, false, true},
    {"a disk with no room left", CacheCase::FullDisk, false, true},
    {"a disk with no room, the environment deciding", CacheCase::FullDisk, true, false},
};

class ShaderCache : public ::testing::TestWithParam<CacheCase> {};

TEST_P(ShaderCache, IsOffForARunWhoseCacheFolderCannotBeWritten) {
  const CacheCase& c = GetParam();
  TempDir dir;
  dir.write("script.drive", "start MainMenuFinal\nframe 2\n");
  dir.write("file", "not a folder");
  Child::Options options;
  // A path below a regular file cannot be made into a folder, whatever the user's rights, so this
  // case fails for root as well.
  const std::string cache =
      c.folder == CacheCase::FileInPlace ? dir.file("file") + "/cache" : dir.file("cache");
  // Emptying the Mesa variables keeps the machine's own settings out of the test. The rows that
  // expect a warning rely on an empty value counting as not set, while "false" counts as the
  // environment's decision.
  options.env = {{"XDG_CACHE_HOME", cache},
                 {"MESA_SHADER_CACHE_DIR", ""},
                 {"MESA_SHADER_CACHE_DISABLE", c.envDecides ? "false" : ""},
                 {"MESA_GLSL_CACHE_DISABLE", ""}};
  // A limit on file size stands in for the full disk, so no real disk has to be filled.
  options.limitFileSize = c.folder == CacheCase::FullDisk;
  Child child({ORRERY_BINARY, "--script", dir.file("script.drive"), "--size", "640x480", "--no-ads",
               "--settings", dir.file("settings.json")},
              options);
  const int status = child.wait(60s);
  const std::string& err = child.err();
  // Without a display the app stops at the display, after the rule has run.
  EXPECT_EQ(status, haveDisplay() ? 0 : 1) << c.what << ": " << err;
  // The count must match exactly: a second warning fails the case just as a missing one does, and
  // the unwarned rows must have none.
  EXPECT_EQ(count(err, "the shader cache is off for this run"), c.warned ? 1u : 0u)
      << c.what << ": " << err;
  if (c.warned) {
    EXPECT_NE(err.find("the cache folder " + cache + " cannot be written"), std::string::npos)
        << err;
  }
}

// Each character outside letters and digits gets its own underscore, so the comma and space in "no
// room, the" become two: "no_room__the".
INSTANTIATE_TEST_SUITE_P(Folders, ShaderCache, ::testing::ValuesIn(kCacheCases), [](const auto& p) {
  std::string n = p.param.what;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

}  // namespace
