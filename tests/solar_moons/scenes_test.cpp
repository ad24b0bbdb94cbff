// The solar-system and moons scenes as the content ships them, driven through their own
// controls.

#include <gtest/gtest.h>

#include <set>

#include "solar_moons/moon_rows.hpp"
#include "support/drive.hpp"

namespace solar_moons {
namespace {

using testing_support::drive;
using testing_support::Json;

// The scene with an ad_manager started beside it, as one is after the main menu has run, but
// without depending on the main menu's content.
std::string enter(const std::string& scene) {
  // The frame lets the manager start, and the closing events command prints the start-up records,
  // so a later block begins with what the test itself did.
  return "start " + scene + "\nadd ad_manager\nframe\nevents\n";
}

// Collects the names of the slots that are shown. An empty slot fails the calling test without
// stopping it and is left out of the set, so each caller also checks that the scene filled its
// slots.
std::set<std::string> shownSlots(const Json& state) {
  std::set<std::string> out;
  for (const auto& [slot, value] : state["slots"].items()) {
    EXPECT_FALSE(value.is_null()) << slot << " is empty";
    if (value == true) out.insert(slot);
  }
  return out;
}

// Gathers the operations of cls that the scene's controls call. Targets read as CLASS.OP, and
// matching the dot as well keeps out a class whose name merely begins with cls. For MoonScript,
// the target MoonScript.Cross yields Cross. An operation bound to several controls appears once.
std::set<std::string> boundOps(const Json& controls, const std::string& cls) {
  std::set<std::string> out;
  for (const auto& c : controls["controls"]) {
    for (const auto& t : c["targets"]) {
      const std::string target = t;
      if (target.rfind(cls + ".", 0) == 0) out.insert(target.substr(cls.size() + 1));
    }
  }
  return out;
}

// Asks the driver for the operation names instead of keeping a list here, so an operation added to
// the class without a control makes the binding tests fail.
std::set<std::string> declaredOps(const std::string& cls) {
  const auto r = drive("describe " + cls + "\n");
  return r.last("describe")["ops"].get<std::set<std::string>>();
}

// Looks for a loaded event, the sign that the load took effect; a load event is just the request.
bool loaded(const std::vector<Json>& events, const std::string& scene) {
  for (const auto& e : testing_support::ofKind(events, "loaded")) {
    if (e["scene"] == scene) return true;
  }
  return false;
}

// Checks that the scene changer panel offers the six topics. Further controls under the panel do
// not fail the check, and their order does not matter.
void expectTopicControls(const Json& controls) {
  std::set<std::string> found;
  for (const auto& c : controls["controls"]) {
    const std::string path = c["path"];
    // The prefix is 26 characters long, so /Canvas/sceneChangerPanel/Moons leaves Moons. The
    // number has to change together with the path. A control nested deeper keeps the rest of its
    // path and so does not count as a topic.
    if (path.rfind("/Canvas/sceneChangerPanel/", 0) == 0) found.insert(path.substr(26));
  }
  for (const char* t : {"SolarSystem", "Planets", "Moons", "SmallBodies", "Regions", "Stars"}) {
    EXPECT_TRUE(found.count(t)) << "no topic control " << t;
  }
}

TEST(SolarSystemScene, StartsOnTheMainPanelWithEverySlotFilled) {
  const auto r = drive("start SolarSystem\nstate SolarSystemScript\ncontrols\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(shownSlots(r.last("state")),
            (std::set<std::string>{"threedView", "pictures", "mainSolarPanel", "crossButton",
                                   "sceneChangeBtn"}));
  // Equality works both ways: an operation that no control calls fails, and so does a control that
  // names an operation the class does not declare.
  EXPECT_EQ(boundOps(r.last("controls"), "SolarSystemScript"), declaredOps("SolarSystemScript"));
  expectTopicControls(r.last("controls"));
}

// Clicks through the scene in one run, so each state depends on the clicks before it. The four
// state commands come after opening the comet panel, after entering the 3D view, after closing the
// main panel, and after opening the scene changer. Adding or moving a state command shifts the
// indices used below.
TEST(SolarSystemScene, ATourThroughItsOwnControls) {
  const auto r = drive(enter("SolarSystem") +
                       "click /Canvas/mainSolarPanel/Topics/Comets\n"
                       "state SolarSystemScript\nevents\n"
                       "click /Canvas/cometPanel/Close\n"
                       "click /Canvas/ViewControls/threedView\nframe 2\n"
                       "state SolarSystemScript\n"
                       "click /Canvas/picThreeDBack\n"
                       "click /Canvas/mainSolarPanel/crossButton\n"
                       "state SolarSystemScript\n"
                       "click /Canvas/mainSolarPanel1/Show\n"
                       "click /Canvas/sceneChangeBtn\n"
                       "state SolarSystemScript\nevents\n"
                       "click /Canvas/sceneChangerPanel/Moons\nscene\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = r.printed("state");
  ASSERT_EQ(states.size(), 4u);
  // Opening a reading panel hides crossButton and sceneChangeBtn, while the main panel and both
  // view buttons stay.
  EXPECT_EQ(shownSlots(states[0]),
            (std::set<std::string>{"threedView", "pictures", "mainSolarPanel", "cometPanel"}));
  EXPECT_EQ(shownSlots(states[1]), (std::set<std::string>{"SolarSystemModel", "namedSceneObjects",
                                                          "picThreeDBack", "crossButton"}));
  // crossButton sits on the main panel: its own flag stays set while the panel is away.
  EXPECT_EQ(shownSlots(states[2]), (std::set<std::string>{"threedView", "pictures", "crossButton",
                                                          "mainSolarPanel1", "sceneChangeBtn"}));
  // The Show click had brought mainSolarPanel back and hidden mainSolarPanel1; opening the scene
  // changer swaps them again and takes both view buttons away.
  EXPECT_EQ(shownSlots(states[3]), (std::set<std::string>{"mainSolarPanel1", "crossButton",
                                                          "sceneChangerPanel", "sceneChangeBtn"}));
  EXPECT_EQ(r.last("scene")["scene"], "MoonsAll");
  const auto events = r.events();
  // The state checks look at four moments; these two also catch a step in between that faulted or
  // was ignored without changing a checked state.
  EXPECT_TRUE(testing_support::ofKind(events, "fault").empty());
  EXPECT_TRUE(testing_support::ofKind(events, "ignored").empty());
}

TEST(SolarSystemScene, ItsFourLinksReachTheirScenes) {
  struct Link {
    // The fields are parts of control paths: topic is clicked on the main panel, then link inside
    // panel. The first entry clicks /Canvas/mainSolarPanel/Topics/Planets, then
    // /Canvas/planetPanel/ExplorePlanets, and expects PlanetsFull.
    const char* topic;
    const char* panel;
    const char* link;
    const char* scene;
  };
  for (const Link& l : {Link{"Planets", "planetPanel", "ExplorePlanets", "PlanetsFull"},
                        Link{"Asteroids", "asteroidPanel", "ExploreAsteroids", "smallBodiesF"},
                        Link{"Moons", "moonPanel", "ExploreMoons", "MoonsAll"},
                        Link{"Sun", "starPanel", "ExploreStar", "StarScene"}}) {
    SCOPED_TRACE(l.link);
    const auto r = drive(enter("SolarSystem") + "click /Canvas/mainSolarPanel/Topics/" + l.topic +
                         "\nevents\nclick /Canvas/" + l.panel + "/" + l.link + "\nevents\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The topic click's events were printed by the block before, so this one starts with the
    // link's load request, followed by the ad call.
    const auto events = r.printed("events").back()["events"];
    EXPECT_EQ(events.front(), (Json{{"e", "load"}, {"scene", l.scene}}));
    EXPECT_EQ(events[1]["call"], "primary.loadInterstitial");
    // The block is a Json array while loaded takes a vector, hence the copy. This check shows that
    // the scene really opened and was not just asked for.
    EXPECT_TRUE(loaded(std::vector<Json>(events.begin(), events.end()), l.scene));
  }
}

TEST(MoonsScene, StartsOnTheMainPanelWithEverySlotFilled) {
  const auto r = drive("start MoonsAll\nstate MoonScript\ncontrols\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("state")["slots"].size(), kMoonSlots.size());
  EXPECT_EQ(
      shownSlots(r.last("state")),
      (std::set<std::string>{"moonPanel", "moonThreeDbutton", "moonPicButton", "enceladusMainPanel",
                             "europaMainPanel", "moonMainPanel", "titanMainPanel", "earthCrossed",
                             "jupiterCrossed", "saturnCrossed", "marsCrossed", "apearButtons",
                             "moonCrosVanished", "sceneChangButn"}));
  // ApearMainButn is called by the main panel's opening animation instead (below).
  std::set<std::string> expected = declaredOps("MoonScript");
  // If a control were bound to ApearMainButn as well, this comparison would fail and the line
  // would have to go.
  expected.erase("ApearMainButn");
  EXPECT_EQ(boundOps(r.last("controls"), "MoonScript"), expected);
  expectTopicControls(r.last("controls"));
}

// The panel starts hidden, so it is switched on by hand first; finding it hidden after 30 frames
// with no click shows that the animation made the call. Setting it after the frames would prove
// nothing.
TEST(MoonsScene, TheMainPanelsOpeningAnimationCallsApearMainButn) {
  const auto r =
      drive("start MoonsAll\nset MoonScript.sceneChangerPanel on\nframe 30\nstate MoonScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("state")["slots"]["sceneChangerPanel"], false);
}

// The 30 frames at the start let the opening animation make its ApearMainButn call before the
// first click, so that the call cannot change slots in the middle of the tour. The states are
// taken with Mimas open, with the fly-by panel open, after closing the Uranus family, and with the
// scene changer open.
TEST(MoonsScene, ATourThroughItsOwnControls) {
  const auto r = drive(enter("MoonsAll") +
                       "frame 30\n"
                       "click /Canvas/moonPanel/Families/Saturn\n"
                       "click /Canvas/saturnMoons/Moons/Mimas\n"
                       "state MoonScript\n"
                       "click /Canvas/saturnMoons/Reading/FlyBy\n"
                       "state MoonScript\n"
                       "click /Canvas/enceladusFlyByPanel/Close\n"
                       "click /Canvas/moonPanel/Families/Uranus\n"
                       "click /Canvas/uranusMoons/Moons/Miranda\n"
                       "click /Canvas/uranusMoons/Close\n"
                       "state MoonScript\n"
                       "click /Canvas/apearButtons/moonThreeDbutton\nframe 2\n"
                       "click /Canvas/moonThreePicBack\n"
                       "click /Canvas/sceneChangButn\n"
                       "state MoonScript\n"
                       "click /Canvas/sceneChangerPanel/SolarSystem\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = r.printed("state");
  ASSERT_EQ(states.size(), 4u);
  // Slots that stay shown through much of the tour, kept apart so that the sets below list what
  // changes.
  const std::set<std::string> featured{"enceladusMainPanel", "europaMainPanel", "moonMainPanel",
                                       "titanMainPanel", "apearButtons"};
  // Takes its set by value, so adding the featured slots never alters a caller's set.
  auto with = [&](std::set<std::string> s) {
    s.insert(featured.begin(), featured.end());
    return s;
  };
  EXPECT_EQ(shownSlots(states[0]),
            with({"moonPanel", "moonThreeDbutton", "moonPicButton", "saturnMoons", "saturnMims",
                  "earthCrossed", "jupiterCrossed", "saturnCrossed", "marsCrossed"}));
  // The reading panel replaces the family list, so saturnMoons and saturnCrossed go, but
  // saturnMims stays up behind it.
  EXPECT_EQ(shownSlots(states[1]),
            with({"moonPanel", "moonThreeDbutton", "moonPicButton", "saturnMims",
                  "enceladusFlyByPanel", "earthCrossed", "jupiterCrossed", "marsCrossed"}));
  // Closing the families leaves Miranda up.
  auto closed = with({"moonPanel", "moonThreeDbutton", "moonPicButton", "urnausMiranda",
                      "earthCrossed", "jupiterCrossed", "saturnCrossed", "marsCrossed",
                      "moonCrosVanished", "sceneChangButn"});
  // By now enceladusMainPanel has been hidden, yet with() adds all of the featured slots, so it is
  // taken out again.
  closed.erase("enceladusMainPanel");
  EXPECT_EQ(shownSlots(states[2]), closed);
  // moonCrosVanished sits on the main panel: its own flag stays set while the panel is away.
  EXPECT_EQ(shownSlots(states[3]),
            (std::set<std::string>{"apearButtons", "earthCrossed", "jupiterCrossed",
                                   "saturnCrossed", "marsCrossed", "moonCrosVanished",
                                   "sceneChangerPanel", "sceneChangButn"}));
  EXPECT_EQ(r.last("scene")["scene"], "SolarSystem");
  const auto events = r.events();
  EXPECT_TRUE(testing_support::ofKind(events, "fault").empty());
  EXPECT_TRUE(testing_support::ofKind(events, "ignored").empty());
}

// The events command before the key prints what opening the panel recorded, so the last block
// starts with the key's load request. The scene command then confirms that the menu has replaced
// the moons scene.
TEST(MoonsScene, BackKeyFromAReadingPanelReturnsToTheMenu) {
  const auto r =
      drive(enter("MoonsAll") +
            "click /Canvas/moonPanel/Families/Earth\n"
            "click /Canvas/earthMoons/Reading/Trivia\nevents\nkey back\nscene\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("scene")["scene"], "MainMenuFinal");
  const auto events = r.printed("events").back()["events"];
  EXPECT_EQ(events.front(), (Json{{"e", "load"}, {"scene", "MainMenuFinal"}}));
  EXPECT_EQ(events[1]["call"], "primary.loadInterstitial");
}

// The same operations through the `orrery drive` binary, as a user of the driver runs them.
TEST(ScreensThroughTheBinary, EveryOperationRunsInAFixtureWithAnAdManager) {
  for (const std::string cls : {"SolarSystemScript", "MoonScript"}) {
    SCOPED_TRACE(cls);
    std::string script;
    for (const auto& op : declaredOps(cls)) {
      // Each operation gets a fresh fixture, so slots changed or a scene loaded by one press
      // cannot affect the next. The ad_manager is needed because the operations that fire the
      // trigger fault without it.
      script += "fixture " + cls + " ad_manager\nframe\npress " + cls + "." + op + "\n";
    }
    script += "events\n";
    const auto r = testing_support::driveBinary(script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(testing_support::ofKind(r.events(), "fault").empty());
  }
}

}  // namespace
}  // namespace solar_moons
