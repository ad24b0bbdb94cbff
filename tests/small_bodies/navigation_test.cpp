// Leaving the three screens: the return to the menu and the back key, with the ad trigger or
// without it, and the start steps that leave the content's state alone.
#include <gtest/gtest.h>

#include "small_bodies/op_table.hpp"

namespace small_bodies {
namespace {

using testing_support::drive;
using testing_support::ofKind;

struct Exit {
  const char* cls;
  const char* how;  // a script line
  bool trigger;
};

const Exit kExits[] = {
    {"SmallBodiesScript", "press SmallBodiesScript.SceneChangerButton", true},
    {"SmallBodiesScript", "key back", true},
    {"RegionsScript", "press RegionsScript.SceneChangerButton", true},
    {"RegionsScript", "key back", true},
    {"StarsScript", "press StarsScript.SceneChangerButton", false},
    {"StarsScript", "key back", true},
};

std::string describe(const Exit& e) {
  return std::string(e.cls) + ": " + e.how;
}

TEST(LeavingTheScreens, LoadTheMainMenuThenFireTheTriggerWhereTheScreenDoes) {
  for (const auto& e : kExits) {
    SCOPED_TRACE(describe(e));
    const auto r = drive(std::string("fixture ") + e.cls + " ad_manager\nframe\nevents\n" + e.how +
                         "\nevents\nscene\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json printed = r.last("events")["events"];
    const std::vector<Json> events(printed.begin(), printed.end());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), (Json{{"e", "load"}, {"scene", "MainMenuFinal"}}));
    EXPECT_EQ(triggerFired(events), e.trigger);
    if (!e.trigger) {
      EXPECT_TRUE(adCalls(events).empty());
    }
    EXPECT_TRUE(ofKind(events, "fault").empty());
    EXPECT_EQ(r.last("scene")["scene"], "MainMenuFinal");
  }
}

// The load is asked for before the trigger, so a trigger with no ad_manager cannot keep the
// reader on the screen.
TEST(LeavingTheScreens, StillLeaveWhenTheTriggerFaults) {
  for (const auto& e : kExits) {
    if (!e.trigger) continue;
    SCOPED_TRACE(describe(e));
    const auto r =
        drive(std::string("fixture ") + e.cls + "\nframe\n" + e.how + "\nevents\nscene\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = r.events();
    const auto faults = ofKind(events, "fault");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_FALSE(faults[0].contains("slot"));
    EXPECT_EQ(r.last("scene")["scene"], "MainMenuFinal");
  }
}

// Held down, the back key leaves once; without it, frames change nothing.
TEST(LeavingTheScreens, TheBackKeyActsOnlyInTheFrameItGoesDown) {
  for (const char* cls : {"SmallBodiesScript", "RegionsScript", "StarsScript"}) {
    SCOPED_TRACE(cls);
    const auto r =
        drive(std::string("fixture ") + cls + " ad_manager\nframe 5\nevents\nkey back 3\nevents\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ofKind(r.printed("events")[0]["events"], "load").empty());
    const auto last = r.last("events")["events"];
    EXPECT_EQ(ofKind({last.begin(), last.end()}, "load").size(), 1u);
  }
}

TEST(StartSteps, RegionsAndStarsLeaveEverySlotAsTheContentSetIt) {
  for (const char* cls : {"RegionsScript", "StarsScript"}) {
    SCOPED_TRACE(cls);
    const auto r = drive(std::string("fixture ") + cls + " ad_manager\nframe\nstate " + cls + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json slots = r.last("state")["slots"];
    for (const auto& [slot, shown] : slots.items()) EXPECT_EQ(shown, true) << slot;
  }
}

}  // namespace
}  // namespace small_bodies
