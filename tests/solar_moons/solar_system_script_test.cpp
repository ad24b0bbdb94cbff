#include <gtest/gtest.h>

#include <set>

#include "solar_moons/screen_run.hpp"

namespace solar_moons {
namespace {

const std::string kClass = "SolarSystemScript";

const std::vector<std::string> kSlots = {
    "SolarSystemModel", "threedView",  "picThreeDBack",     "pictures",          "picturesPanel",
    "doYouKnowPanel",   "planetPanel", "inDepthPanel",      "tenThingsPanel",    "byNumberPanel",
    "asteroidPanel",    "moonPanel",   "cometPanel",        "starPanel",         "mainSolarPanel",
    "mainSolarPanel1",  "crossButton", "namedSceneObjects", "sceneChangerPanel", "sceneChangeBtn",
};

const std::vector<std::string> kReadingPanels = {
    "doYouKnowPanel", "planetPanel", "inDepthPanel", "tenThingsPanel", "byNumberPanel",
    "asteroidPanel",  "moonPanel",   "cometPanel",   "starPanel",
};

// An operation's settings in the order it makes them: "+slot" shows, "-slot" hides.
struct Row {
  std::string op;
  std::vector<std::string> steps;
  bool ad;
};

Row reading(const std::string& op, const std::string& panel, bool ad) {
  Row r{op, {"+" + panel}, ad};
  for (const auto& p : kReadingPanels) {
    if (p != panel) r.steps.push_back("-" + p);
  }
  for (const char* s : {"-sceneChangeBtn", "-crossButton", "-SolarSystemModel"})
    r.steps.push_back(s);
  return r;
}

const std::vector<Row>& rows() {
  static const std::vector<Row> all = [] {
    std::vector<Row> r = {
        {"cross",
         {"-doYouKnowPanel", "-planetPanel", "-inDepthPanel", "-tenThingsPanel", "-byNumberPanel",
          "-asteroidPanel", "-moonPanel", "-cometPanel", "-starPanel", "+crossButton",
          "-SolarSystemModel", "+sceneChangeBtn"},
         true},
        {"CrossInvk", {"-namedSceneObjects", "-mainSolarPanel", "+mainSolarPanel1"}, false},
        {"MainCross",
         {"-mainSolarPanel", "+mainSolarPanel1", "+sceneChangerPanel", "-pictures", "-threedView"},
         false},
        {"SceneChangeCross",
         {"+mainSolarPanel", "-sceneChangerPanel", "+pictures", "+threedView", "-mainSolarPanel1"},
         false},
        {"ToMainSolarPanel",
         {"+mainSolarPanel", "-mainSolarPanel1", "-namedSceneObjects", "-sceneChangerPanel",
          "+sceneChangeBtn", "+pictures", "+threedView"},
         false},
        {"ThreeDView",
         {"+SolarSystemModel", "+namedSceneObjects", "-mainSolarPanel", "-pictures", "-threedView",
          "+picThreeDBack", "-doYouKnowPanel", "-byNumberPanel", "-inDepthPanel", "-planetPanel",
          "-tenThingsPanel", "-asteroidPanel", "-cometPanel", "-moonPanel", "-starPanel",
          "-sceneChangeBtn", "-mainSolarPanel1"},
         false},
        {"PictureView",
         {"-pictures", "+picturesPanel", "-SolarSystemModel", "-namedSceneObjects",
          "-mainSolarPanel", "-threedView", "+picThreeDBack", "-doYouKnowPanel", "-byNumberPanel",
          "-inDepthPanel", "-planetPanel", "-tenThingsPanel", "-asteroidPanel", "-cometPanel",
          "-moonPanel", "-starPanel", "-sceneChangeBtn", "-mainSolarPanel1"},
         false},
        {"PicThreeBack",
         {"+pictures", "+threedView", "-picThreeDBack", "+mainSolarPanel", "-SolarSystemModel",
          "-namedSceneObjects", "-picturesPanel", "+sceneChangeBtn"},
         true},
    };
    r.push_back(reading("DoYouKnow", "doYouKnowPanel", false));
    r.push_back(reading("ToPlanetPanel", "planetPanel", false));
    r.push_back(reading("ToInDepthPlanet", "inDepthPanel", false));
    r.push_back(reading("To10ThingsPanel", "tenThingsPanel", false));
    r.push_back(reading("TobyNumberPanel", "byNumberPanel", false));
    r.push_back(reading("ToAsteroidPanel", "asteroidPanel", true));
    r.push_back(reading("ToMoonPanel", "moonPanel", true));
    r.push_back(reading("ToCometPanel", "cometPanel", true));
    r.push_back(reading("ToStar", "starPanel", false));
    return r;
  }();
  return all;
}

struct Link {
  std::string op;
  std::string scene;
};

const std::vector<Link> kLinks = {
    {"SceneChangerButton", "MainMenuFinal"},
    {"ExplorePlanets", "PlanetsFull"},
    {"ExploreAsteroids", "smallBodiesF"},
    {"ExploreMoons", "MoonsAll"},
    {"ExploreStar", "StarScene"},
};

// The state after the first `count` steps of `row`.
SlotStates afterSteps(SlotStates s, const Row& row, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) s[row.steps[i].substr(1)] = row.steps[i][0] == '+';
  return s;
}

TEST(SolarSystemScript, DeclaresItsSlotsInOrderAndEveryOperation) {
  const auto r = testing_support::drive("describe SolarSystemScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json d = r.last("describe");
  EXPECT_EQ(d["slots"].get<std::vector<std::string>>(), kSlots);
  std::set<std::string> expected;
  for (const auto& row : rows()) expected.insert(row.op);
  for (const auto& link : kLinks) expected.insert(link.op);
  EXPECT_EQ(d["ops"].get<std::set<std::string>>(), expected);
  EXPECT_EQ(expected.size(), 22u);
}

// From a mixed state and from its complement, so that a slot the row leaves alone is caught
// whether it started shown or hidden.
TEST(SolarSystemScript, EachOperationSetsExactlyItsSlots) {
  for (const Row& row : rows()) {
    for (int parity : {0, 1}) {
      SCOPED_TRACE(row.op + " from pattern " + std::to_string(parity));
      const SlotStates start = alternating(kSlots, parity);
      const OpRun run = pressFrom(kClass, row.op, startingFrom(start));
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(differences(afterSteps(start, row, row.steps.size()), run.after), "");
      EXPECT_EQ(run.adTriggers(), row.ad ? 1 : 0);
      EXPECT_TRUE(run.loads().empty());
      EXPECT_TRUE(run.faults().empty());
    }
  }
}

TEST(SolarSystemScript, AnEmptySlotStopsTheOperationAtItsStep) {
  for (const Row& row : rows()) {
    for (std::size_t k = 0; k < row.steps.size(); ++k) {
      const std::string slot = row.steps[k].substr(1);
      SCOPED_TRACE(row.op + " with " + slot + " empty");
      const SlotStates start = alternating(kSlots, 0);
      const OpRun run = pressFrom(kClass, row.op, startingFrom(start, {slot}));
      ASSERT_EQ(run.status, 0) << run.err;
      SlotStates expected = afterSteps(start, row, k);
      expected[slot] = std::nullopt;
      EXPECT_EQ(differences(expected, run.after), "");
      EXPECT_EQ(run.adTriggers(), 0);
      ASSERT_EQ(run.faults().size(), 1u);
      EXPECT_EQ(run.faults()[0]["in"], kClass + "." + row.op);
      EXPECT_EQ(run.faults()[0]["slot"], slot);
    }
  }
}

TEST(SolarSystemScript, LinksLoadTheirSceneThenFireTheTrigger) {
  for (const Link& link : kLinks) {
    SCOPED_TRACE(link.op);
    OpSetup setup;
    setup.printState = false;
    const OpRun run = pressFrom(kClass, link.op, setup);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.events.size(), 3u);
    EXPECT_EQ(run.events.front(), (Json{{"e", "load"}, {"scene", link.scene}}));
    EXPECT_EQ(run.loadedScenes(), std::vector<std::string>{link.scene});
    EXPECT_EQ(run.adTriggers(), 1);
    EXPECT_TRUE(run.faults().empty());
  }
}

TEST(SolarSystemScript, LinksStillLoadWhenTheTriggerFaults) {
  for (const Link& link : kLinks) {
    SCOPED_TRACE(link.op);
    OpSetup setup;
    setup.adManager = false;
    setup.printState = false;
    const OpRun run = pressFrom(kClass, link.op, setup);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_GE(run.events.size(), 3u);
    EXPECT_EQ(run.events[0], (Json{{"e", "load"}, {"scene", link.scene}}));
    EXPECT_EQ(run.events[1]["e"], "fault");
    EXPECT_FALSE(run.events[1].contains("slot"));
    EXPECT_EQ(run.loadedScenes(), std::vector<std::string>{link.scene});
  }
}

TEST(SolarSystemScript, BackKeyReturnsToTheMenuFromAViewOrTheClosedMainPanel) {
  for (const char* open : {"ThreeDView", "PictureView", "MainCross", "ToCometPanel"}) {
    SCOPED_TRACE(open);
    const auto r = testing_support::drive(
        "fixture SolarSystemScript ad_manager\nframe\n"
        "press SolarSystemScript." +
        std::string(open) + "\nevents\nkey back 3\nevents\n");
    ASSERT_EQ(r.status, 0) << r.err;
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
