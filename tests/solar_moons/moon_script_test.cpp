/*
 * Presses MoonScript's operations in driver fixtures and compares the outcome with the rows of
 * moon_rows.hpp. The slot tests build a start state with alternating, run one press through
 * pressFrom, then check the slots, ad triggers and faults that come back in the OpRun. The order
 * of steps inside an operation is found indirectly, by emptying one slot or leaving out the ad
 * manager and seeing which changes were made before the fault. The back-key test writes its own
 * script, since pressFrom has no step for a key.
 */
#include <gtest/gtest.h>

#include <set>

#include "solar_moons/moon_rows.hpp"
#include "solar_moons/screen_run.hpp"

namespace solar_moons {
namespace {

const std::string kClass = "MoonScript";

std::vector<MoonRow> allRows() {
  std::vector<MoonRow> rows = navigationRows();
  for (const auto& r : singleShowRows()) rows.push_back(r);
  return rows;
}

std::vector<std::string> touched(const MoonRow& row) {
  std::vector<std::string> out = row.shows;
  out.insert(out.end(), row.hides.begin(), row.hides.end());
  return out;
}

TEST(MoonScript, DeclaresItsSlotsInOrderAndEveryOperation) {
  const auto r = testing_support::drive("describe MoonScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json d = r.last("describe");
  EXPECT_EQ(d["slots"].get<std::vector<std::string>>(), kMoonSlots);
  EXPECT_EQ(kMoonSlots.size(), 77u);
  std::set<std::string> expected{"SceneChangerButton"};
  for (const auto& row : allRows()) expected.insert(row.op);
  EXPECT_EQ(d["ops"].get<std::set<std::string>>(), expected);
  // 61 row operations plus SceneChangerButton, which has no row because it loads a scene. Two rows
  // with the same op would collapse in the set and leave the count short.
  EXPECT_EQ(expected.size(), 62u);
}

// From a mixed state and from its complement, so that a slot the row leaves alone (the idle
// Saturn slots and apearButtons among them) is caught whether it started shown or hidden.
TEST(MoonScript, EachOperationSetsExactlyItsSlots) {
  for (const MoonRow& row : allRows()) {
    for (int parity : {0, 1}) {
      SCOPED_TRACE(row.op + " from pattern " + std::to_string(parity));
      const SlotStates start = alternating(kMoonSlots, parity);
      const OpRun run = pressFrom(kClass, row.op, startingFrom(start));
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(differences(applied(start, row.shows, row.hides), run.after), "");
      EXPECT_EQ(run.adTriggers(), row.ad ? 1 : 0);
      EXPECT_TRUE(run.loads().empty());
      EXPECT_TRUE(run.faults().empty());
    }
  }
}

TEST(MoonScript, AnEmptySlotAnywhereInAnOperationSkipsItsTrigger) {
  for (const MoonRow& row : allRows()) {
    // erisDysnomiae fires its trigger before its hides, so an empty hidden slot does not hold the
    // trigger back; the next test covers it.
    if (!row.ad || row.op == "erisDysnomiae") continue;
    for (const auto& slot : touched(row)) {
      SCOPED_TRACE(row.op + " with " + slot + " empty");
      // The slot is both set by the pattern and cleared; pressFrom writes the clears last, so it
      // is empty at the press.
      const OpRun run = pressFrom(kClass, row.op, startingFrom(alternating(kMoonSlots, 0), {slot}));
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.adTriggers(), 0);
      ASSERT_EQ(run.faults().size(), 1u);
      EXPECT_EQ(run.faults()[0]["slot"], slot);
    }
  }
}

TEST(MoonScript, ReadingAndMoonOperationsMakeTheirShowFirst) {
  for (const MoonRow& row : singleShowRows()) {
    const std::string shown = row.shows.at(0);
    const SlotStates start = alternating(kMoonSlots, 0);
    {
      SCOPED_TRACE(row.op + " with its own " + shown + " empty");
      const OpRun run = pressFrom(kClass, row.op, startingFrom(start, {shown}));
      // With the show faulting as the first step, nothing else may move: a hide made earlier would
      // turn a slot that started shown into a difference.
      SlotStates expected = start;
      expected[shown] = std::nullopt;
      EXPECT_EQ(differences(expected, run.after), "");
      EXPECT_EQ(run.adTriggers(), 0);
    }
    for (const auto& slot : row.hides) {
      SCOPED_TRACE(row.op + " with " + slot + " empty");
      const OpRun run = pressFrom(kClass, row.op, startingFrom(start, {slot}));
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.after.at(shown), true);
      // Only erisDysnomiae has fired its trigger by the time it hides anything.
      EXPECT_EQ(run.adTriggers(), row.op == "erisDysnomiae" ? 1 : 0);
    }
  }
}

TEST(MoonScript, DysnomiaStaysShownAndNothingIsHiddenWhenItsTriggerFaults) {
  const SlotStates start = alternating(kMoonSlots, 1);  // erisMoonn starts hidden
  ASSERT_EQ(start.at("erisMoonn"), false);
  OpSetup setup = startingFrom(start);
  // Without a manager the trigger itself faults, which shows what erisDysnomiae had done by then:
  // erisMoonn is shown and its hides have not begun.
  setup.adManager = false;
  const OpRun run = pressFrom(kClass, "erisDysnomiae", setup);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(differences(applied(start, {"erisMoonn"}, {}), run.after), "");
  ASSERT_EQ(run.faults().size(), 1u);
  // An empty slot's fault names the slot; this one has no such key, so it came from the trigger.
  EXPECT_FALSE(run.faults()[0].contains("slot"));
}

TEST(MoonScript, SceneChangerButtonLoadsTheMenuThenFiresTheTrigger) {
  for (bool manager : {true, false}) {
    SCOPED_TRACE(manager ? "with an ad_manager" : "without an ad_manager");
    OpSetup setup;
    setup.adManager = manager;
    setup.printState = false;
    const OpRun run = pressFrom(kClass, "SceneChangerButton", setup);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.events.size(), 3u);
    // The inner parentheses keep the preprocessor from splitting the braced Json at its commas
    // into extra macro arguments.
    EXPECT_EQ(run.events.front(), (Json{{"e", "load"}, {"scene", "MainMenuFinal"}}));
    EXPECT_EQ(run.loadedScenes(), std::vector<std::string>{"MainMenuFinal"});
    EXPECT_EQ(run.adTriggers(), manager ? 1 : 0);
    EXPECT_EQ(run.faults().size(), manager ? 0u : 1u);
  }
}

TEST(MoonScript, BackKeyReturnsToTheMenuFromAViewAFamilyOrAReadingPanel) {
  for (const char* open : {"ThreedFuncion", "PicFunction", "NeptuneMoonse", "MoonFacts", "Cross"}) {
    SCOPED_TRACE(open);
    const auto r =
        testing_support::drive("fixture MoonScript ad_manager\nframe\npress MoonScript." +
                               std::string(open) + "\nevents\nkey back 3\nevents\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The last block holds what followed the key; the events command before it has already printed
    // what opening the view or panel recorded.
    const auto events = r.printed("events").back()["events"];
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), (Json{{"e", "load"}, {"scene", "MainMenuFinal"}}));
    EXPECT_EQ(events[1]["call"], "primary.loadInterstitial");
    EXPECT_EQ(events[2]["call"], "primary.isInterstitialReady");
    EXPECT_EQ(testing_support::ofKind(events, "load").size(), 1u);
  }
}

}  // namespace
}  // namespace solar_moons
