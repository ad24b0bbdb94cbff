// The sun tap: it loads "stars" without the ad trigger, then changes three slots of the stars
// screen controller it references, on the screen being left.
#include <gtest/gtest.h>

#include <filesystem>

#include "small_bodies/op_table.hpp"

namespace small_bodies {
namespace {

using testing_support::drive;
using testing_support::DriveOptions;
using testing_support::ofKind;
using testing_support::TempDir;

// The shipped content without the scene "stars".
class WithoutStars : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::copy(ORRERY_CONTENT_DIR, dir_.path(), fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(fs::path(dir_.path()) / "scenes" / "stars.json"));
    options_.content = dir_.path();
  }
  TempDir dir_;
  DriveOptions options_;
};

// Starts with the three slots the tap changes set against it.
const char* kTapScript =
    "fixture SunClicked ad_manager\n"
    "frame\n"
    "set StarsScript.sunInDethPanel off\n"
    "set StarsScript.sunAllIt on\n"
    "set StarsScript.sunInside off\n"
    "events\n";

TEST(SunClicked, LoadsStarsWithoutTheAdTrigger) {
  const auto r = drive(std::string(kTapScript) + "pointer-down SunClicked\nevents\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json printed = r.last("events")["events"];
  const std::vector<Json> events(printed.begin(), printed.end());
  EXPECT_EQ(events, (std::vector<Json>{{{"e", "load"}, {"scene", "stars"}},
                                       {{"e", "loaded"}, {"scene", "stars"}}}));
  EXPECT_EQ(r.last("scene")["scene"], "stars");
}

TEST(SunClicked, ChangesSceneWithAnEmptyControllerSlot) {
  const auto r = drive(
      "fixture SunClicked ad_manager\nframe\nclear SunClicked.starscript\nevents\n"
      "pointer-down SunClicked\nevents\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto faults = ofKind(r.events(), "fault");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0]["in"], "SunClicked.pointerDown");
  EXPECT_EQ(faults[0]["slot"], "starscript");
  EXPECT_EQ(r.last("scene")["scene"], "stars");
}

TEST_F(WithoutStars, TheTapsThreeChangesStayInForce) {
  const auto r =
      drive(std::string(kTapScript) + "pointer-down SunClicked\nevents\nscene\nstate StarsScript\n",
            options_);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json printed = r.last("events")["events"];
  const std::vector<Json> events(printed.begin(), printed.end());
  EXPECT_EQ(ofKind(events, "load-failed").size(), 1u);
  EXPECT_TRUE(ofKind(events, "fault").empty());
  EXPECT_TRUE(adCalls(events).empty());
  EXPECT_EQ(r.last("scene")["scene"], "fixture");
  const Json slots = r.last("state")["slots"];
  EXPECT_EQ(slots["sunInDethPanel"], true);
  EXPECT_EQ(slots["sunAllIt"], false);
  EXPECT_EQ(slots["sunInside"], true);
}

// An empty slot of the referenced controller stops the tap there; the steps before it stand.
TEST_F(WithoutStars, AnEmptyControllerSlotStopsTheTapThere) {
  struct Case {
    const char* cleared;
    Json inDepth, allIt, inside;
  };
  const Case cases[] = {
      {"sunInDethPanel", nullptr, true, false},
      {"sunAllIt", true, nullptr, false},
      {"sunInside", true, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cleared);
    const auto r = drive(std::string(kTapScript) + "clear StarsScript." + c.cleared +
                             "\npointer-down SunClicked\nevents\nstate StarsScript\n",
                         options_);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto faults = ofKind(r.events(), "fault");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0]["slot"], c.cleared);
    const Json slots = r.last("state")["slots"];
    EXPECT_EQ(slots["sunInDethPanel"], c.inDepth);
    EXPECT_EQ(slots["sunAllIt"], c.allIt);
    EXPECT_EQ(slots["sunInside"], c.inside);
  }
}

}  // namespace
}  // namespace small_bodies
