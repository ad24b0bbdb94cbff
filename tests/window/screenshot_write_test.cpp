// A screenshot that cannot be written ends the script with a line naming the file and why, and
// a non-zero status: a full disk is not a picture taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/drive.hpp"

namespace {

struct Unwritable {
  const char* name;
  std::string (*file)(const testing_support::TempDir& dir);
  const char* why;
};

const Unwritable kUnwritable[] = {
    {"a full device", [](const testing_support::TempDir&) { return std::string("/dev/full"); },
     "No space left on device"},
    {"a folder that is not there",
     [](const testing_support::TempDir& dir) { return dir.file("missing/shot.png"); },
     "No such file or directory"},
    {"a folder in the file's place", [](const testing_support::TempDir& dir) { return dir.path(); },
     "Is a directory"},
};

TEST(WindowScreenshot, OneThatCannotBeWrittenEndsTheScriptWithItsFileAndWhy) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display: run under xvfb-run";
  for (const auto& u : kUnwritable) {
    SCOPED_TRACE(u.name);
    testing_support::TempDir dir;
    const std::string file = u.file(dir);
    const auto r = testing_support::windowScript(
        "start MainMenuFinal\nframe\nscreenshot " + file + "\nscene\n",
        {"--settings", dir.file("s.json"), "--size", "320x240"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("line 3: screenshot: " + file + ": cannot write (" + u.why + ")"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.printed("scene").empty()) << "the script went on";
  }
}

}  // namespace
