// Inputs the fuzz targets (fuzz/) found faults with, kept so that the faults stay mended: each
// is read or run the way its target ran it, and must end the way the app's contract says.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/drive/driver.hpp"
#include "engine/scene_file.hpp"
#include "platform/common/settings_file.hpp"
#include "support/drive.hpp"

namespace {

using testing_support::drive;

// Scene files that must fail their check with one message naming the place, not escape with
// a JSON library error or pass with an infinity in them.
struct BadScene {
  const char* text;
  const char* place;  // what the message must name
};

void PrintTo(const BadScene& c, std::ostream* os) {
  *os << c.text;
}

class SceneFileFinding : public testing::TestWithParam<BadScene> {};

TEST_P(SceneFileFinding, FailsItsCheckNamingThePlace) {
  const BadScene& c = GetParam();
  try {
    engine::parseScene(c.text, "found.json", "found", {});
    FAIL() << "the check passed " << c.text;
  } catch (const engine::SceneFileError& e) {
    const std::string what = e.what();
    EXPECT_EQ(what.rfind("found.json: ", 0), 0u) << what;
    EXPECT_NE(what.find(c.place), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Found, SceneFileFinding,
    testing::Values(
        // A number past what a double holds: the loader's own message at its place, not the
        // JSON reader's overflow.
        BadScene{"{\n  \"objectse\": [\n    {\"ese\":55555555555e5555555555555 \"SceneCer\"",
                 "/objectse/0/ese: the number"},
        BadScene{"{\"objects\": [{\"name\": \"A\", \"position\": [1e999, 0, 0]}]}",
                 "/objects/0/position/0: the number 1e999 is out of range"},
        // Numbers a double holds and a float does not: each would be an infinity.
        BadScene{"{\"objects\": [{\"name\": \"A\", \"position\": [1e39, 0, 0]}]}",
                 "/objects/0/position/0"},
        BadScene{"{\"objects\": [{\"name\": \"A\", \"scale\": -1e300}]}", "/objects/0/scale"},
        BadScene{"{\"objects\": [{\"name\": \"A\", \"collider\": {\"sphere\": 4e38}}]}",
                 "/objects/0/collider/sphere"},
        BadScene{"{\"objects\": [{\"name\": \"A\", \"ui\": {\"size\": [1e39, 10]}}]}",
                 "/objects/0/ui/size/0"}));

TEST(DriveLineFinding, ASettingKeyThatIsNotUtf8IsAMalformedLineAndTheFileStaysSound) {
  testing_support::TempDir dir;
  testing_support::DriveOptions o;
  o.settings = dir.file("settings.json");
  // Found by the drive_line target: the settings file's JSON writer threw on the key. A name
  // that is not text is a malformed line: exit status 2, and the file is left as it was.
  const auto r = drive(
      "setting Muted 1\nsetting Mut\xff\xff\xff"
      "ed 0\nsettings\n",
      o);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("line 2: "), std::string::npos) << r.err;
  std::ifstream in(o.settings);
  std::stringstream text;
  text << in.rdbuf();
  const auto file = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_FALSE(file.is_discarded()) << text.str();
  EXPECT_EQ(file["Muted"], 1);
  EXPECT_EQ(file.size(), 1u) << text.str();
}

TEST(DriveLineFinding, PrintedNamesThatAreNotUtf8AreWrittenAsValidJsonLines) {
  // Every line the driver prints is JSON, whatever bytes the script's words hold.
  std::ostringstream out, err;
  drive::Options o;
  o.content = ORRERY_CONTENT_DIR;
  drive::Driver d(o, out, err);
  d.execute("fixture MainMenu");
  EXPECT_THROW(d.execute("setting \"\xc3\x28\" 3"), drive::DriveError);
  EXPECT_THROW(d.execute("describe \"Main\xc3\x28Menu\""), drive::DriveError);
  d.execute("settings");
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
  }
}

TEST(DriveLineFinding, AWaitWithNoFrameTimeIsRefusedNotRunForever) {
  // A zero or tiny frame time made the frame count of `wait` an infinity cast to int; a frame
  // time of -0 passed the check for negative ones, and made it an infinity below zero.
  for (const char* script :
       {"fixture MainMenu\ndt 0\nwait 1\n", "fixture MainMenu\ndt 1e-30\nwait 0.5\n",
        "fixture MainMenu\ndt 0.000001\nwait 3600\n", "fixture MainMenu\ndt -0.00\nwait 0.2\n"}) {
    const auto r = drive(script);
    EXPECT_EQ(r.status, 2) << script;
    EXPECT_NE(r.err.find("line 3: wait: "), std::string::npos) << r.err;
  }
  // No time to wait is no frame, whatever the frame time; a wait that fits runs as before.
  const auto none = drive("fixture MainMenu\ndt 0\nwait 0\nevents\n");
  EXPECT_EQ(none.status, 0) << none.err;
  const auto some = drive("fixture MainMenu\ndt 0.1\nwait 0.95\nevents\n");
  EXPECT_EQ(some.status, 0) << some.err;
  // -0 is a frame time of zero, for `frame` as for `dt`.
  const auto zero = drive("fixture MainMenu\nframe 2 -0\ndt -0\nframe\nwait 0\nevents\n");
  EXPECT_EQ(zero.status, 0) << zero.err;
}

}  // namespace
