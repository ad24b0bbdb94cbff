// The shipped scenes of the three screens: every slot filled, every operation reachable from a
// control, the screens start as their controllers expect, and a reader's tour through each one
// finds every control it needs shown and meets no fault.
#include <gtest/gtest.h>

#include <set>

#include "small_bodies/op_table.hpp"

namespace small_bodies {
namespace {

using testing_support::drive;
using testing_support::driveBinary;
using testing_support::ofKind;

struct Screen {
  const char* scene;
  const char* cls;
  const char* topic;  // its control on the main menu's explore panel
  std::set<std::string> shownAtStart;
};

const Screen kScreens[] = {
    {"smallBodiesF",
     "SmallBodiesScript",
     "SmallBodies",
     {"smallBodiesPanel", "smallTHreeDView", "smallPicView", "sceneChangeBtn", "cometCross",
      "asteroidCross", "ceresCross", "dwarfCross", "meteorCross", "plutoCross", "apearBtn"}},
    {"RegionMainMesket",
     "RegionsScript",
     "Regions",
     {"regionPanel", "regionthreedView", "regionPicView", "sceneChangeBtn", "beyondCross",
      "kuiperCross", "oortCross", "apearButon", "belt"}},
    {"StarScene",
     "StarsScript",
     "Stars",
     {"sun3DView", "sunPicView", "sunAllIt", "sunMainPanel", "sunNamed", "apearButtonMain",
      "apearbtns", "sceneChangeBtn"}},
};

// Arrives on the screen through its topic control, with an ad_manager started in the run, as
// a reader arrives from the main menu.
std::string arrive(const Screen& s) {
  return std::string("fixture ad_manager SceneChanger\nframe\npress SceneChanger.") + s.topic +
         "\nframe\nevents\n";
}

TEST(Content, EverySlotFilledAndEveryScreenStartsOnItsMainPanel) {
  for (const auto& s : kScreens) {
    SCOPED_TRACE(s.scene);
    const auto r = drive(arrive(s) + "scene\nstate " + s.cls + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.last("scene")["scene"], s.scene);
    const Json slots = r.last("state")["slots"];
    for (const auto& [slot, shown] : slots.items()) {
      EXPECT_EQ(shown, Json(s.shownAtStart.count(slot) > 0)) << slot;
    }
  }
}

TEST(Content, EveryOperationIsBoundToAControl) {
  for (const auto& s : kScreens) {
    SCOPED_TRACE(s.scene);
    const auto r = drive(std::string("describe ") + s.cls + "\nstart " + s.scene + "\ncontrols\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> bound;
    const Json controls = r.last("controls")["controls"];
    for (const auto& c : controls) {
      for (const auto& t : c["targets"]) bound.insert(t.get<std::string>());
    }
    const Json ops = r.last("describe")["ops"];
    for (const auto& op : ops) {
      EXPECT_TRUE(bound.count(std::string(s.cls) + "." + op.get<std::string>())) << op;
    }
  }
}

TEST(Content, EachScreenCarriesTheSixTopicControls) {
  for (const char* scene : {"smallBodiesF", "RegionMainMesket", "StarScene", "stars"}) {
    SCOPED_TRACE(scene);
    const auto r = drive(std::string("start ") + scene + "\ncontrols\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> paths;
    const Json controls = r.last("controls")["controls"];
    for (const auto& c : controls) paths.insert(c["path"].get<std::string>());
    for (const char* topic :
         {"SolarSystem", "Planets", "Moons", "SmallBodies", "Regions", "Stars"}) {
      EXPECT_TRUE(paths.count(std::string("/Canvas/sceneChangerPanel/") + topic)) << topic;
    }
  }
}

// Clicks that the reader makes; a control that is not shown when clicked is an "ignored"
// event, so a tour without one shows every control was there when needed.
// The tour's script ends with an `events` line.
void expectCleanTour(const testing_support::DriveResult& r) {
  ASSERT_EQ(r.status, 0) << r.err;
  const auto events = r.events();
  for (const auto& e : ofKind(events, "ignored")) ADD_FAILURE() << e.dump();
  for (const auto& e : ofKind(events, "fault")) ADD_FAILURE() << e.dump();
}

std::string clicks(const std::vector<std::string>& paths) {
  std::string out;
  for (const auto& p : paths) out += "click " + p + "\n";
  return out;
}

struct Panel {
  std::string group, main, cross, open;
  std::vector<std::pair<std::string, std::string>> reading;  // button, panel
};

// Opens each panel from the list, each of its reading panels in turn and closes them again.
std::string readEverything(const std::string& listPanel, const std::vector<Panel>& panels) {
  std::string out;
  for (const auto& p : panels) {
    const std::string at = "/Canvas/" + p.group + "/";
    out += clicks({"/Canvas/" + listPanel + "/" + p.open});
    for (const auto& [button, panel] : p.reading) {
      out += clicks({at + p.main + "/" + button, at + panel + "/Close"});
    }
    // One reading panel straight after another, then closed.
    out += clicks({at + p.main + "/" + p.reading.front().first,
                   at + p.main + "/" + p.reading.back().first,
                   at + p.reading.back().second + "/Close", at + p.main + "/" + p.cross});
  }
  return out;
}

TEST(Content, SmallBodiesTour) {
  const std::vector<Panel> bodies{
      {"Comets",
       "cometMainPanel",
       "cometCross",
       "Comets",
       {{"CometsInDepth", "cometInDepthPanel"},
        {"CometsFacts", "cometBasicPanel"},
        {"CometsFaqs", "cometFaqPanel"},
        {"CometsTenThings", "comet10ThingsPanel"},
        {"CometsTrivia", "cometTriviaPanel"}}},
      {"Asteroids",
       "asteroidMainPanel",
       "asteroidCross",
       "Asteroids",
       {{"AsteroidsInDepth", "asteroidInDepthPanel"},
        {"AsteroidsClasification", "asteroidClasificationPanel"},
        {"AsteroidFaqs", "asteroidFaqPanel"},
        {"AsteroidsFacts", "asteroidFactsPanel"},
        {"AsteroidsTrivia", "asteroidTriviaPanel"},
        {"AsteroidsTenThings", "asteroid10ThingPanel"}}},
      {"Ceres",
       "ceresMainPanel",
       "ceresCross",
       "Ceres",
       {{"CeresInDepth", "ceresInDepthPanel"},
        {"CeresOverView", "ceresOverviewPanel"},
        {"CeresFacts", "ceresFactsPanel"}}},
      {"Dwarfs",
       "dwarfMainPanel",
       "dwarfCross",
       "Dwarfs",
       {{"DwarfsInDepth", "dwarfInDepthPanel"},
        {"DwarfsFacts", "dwarfFactsPanel"},
        {"DwarfsFaqs", "dwarfFaqPanel"},
        {"DwarfsTrivia", "dwarfTriviaPanel"},
        {"DwarfsTenThings", "dwarf10ThingPanel"}}},
      {"Meteors",
       "meteorsMainPanel",
       "meteorCross",
       "Meteors",
       {{"MeteorsInDepth", "meteorsInDepthPanel"},
        {"MeteorsFaqs", "meteorsFaqPanel"},
        {"MeteorsTenThings", "meteors10ThingsPanel"}}},
      {"Pluto",
       "plutoMainPanel",
       "plutoCross",
       "Pluto",
       {{"PlutoInDepth", "plutoInDepthPanel"},
        {"PlutoFacts", "plutoFactsPanel"},
        {"PlutoFaqs", "plutoFaqPanel"},
        {"PlutoTrivia", "plutoTriviaPanel"},
        {"PlutoTenThings", "pluto10ThingsPanel"},
        {"PlutoMoons", "plutoMooonPanel"},
        {"PlutoBasicFacts", "plutoBasicFactsPanel"}}},
  };
  std::string tour = arrive(kScreens[0]) + readEverything("smallBodiesPanel", bodies) +
                     "state SmallBodiesScript\n";
  // The model view, the one-by-one view with each surface, the picture view.
  tour += clicks({"/Canvas/smallTHreeDView"}) + "frame 3\n" + clicks({"/Canvas/oneByOne"});
  for (const char* s : {"Comet", "Asteroid", "Ceres", "Dwarf", "Meteoroid", "Pluto"}) {
    tour += clicks({std::string("/Canvas/small3DViewPanel/") + s}) + "frame\n";
  }
  tour += clicks({"/Canvas/smallBack", "/Canvas/smallPicView", "/Canvas/smallBack"});
  // The scene-changer panel, closed both ways, then a topic from it.
  tour += clicks({"/Canvas/sceneChangeBtn", "/Canvas/sceneChangerPanel/Close",
                  "/Canvas/smallBodiesPanel/Close", "/Canvas/sceneChangerPanel/apearBtn",
                  "/Canvas/sceneChangeBtn", "/Canvas/sceneChangerPanel/Close"});
  tour += "state SmallBodiesScript\n" +
          clicks({"/Canvas/sceneChangeBtn", "/Canvas/sceneChangerPanel/Planets"}) + "scene\n";
  const auto r = drive(tour + "events\n");
  expectCleanTour(r);
  // Back on the main panel after the bodies, and again after the views and the changer.
  for (const auto& state : r.printed("state")) {
    for (const auto& [slot, shown] : state["slots"].items()) {
      EXPECT_EQ(shown, Json(kScreens[0].shownAtStart.count(slot) > 0)) << slot;
    }
  }
  EXPECT_EQ(r.last("scene")["scene"], "PlanetsFull");
}

TEST(Content, RegionsTour) {
  const std::vector<Panel> regions{
      {"Beyond",
       "beyondMainPanel",
       "beyondCross",
       "BeyondSS",
       {{"BeyondInDepth", "beyondInDepthPanel"},
        {"BeyondFact", "beyondFactsPanel"},
        {"BeyondTenThing", "beyond10ThingPanel"},
        {"BeyondTrivia", "beyondTriviaPanel"}}},
      {"Kuiper",
       "kuiperMainPanel",
       "kuiperCross",
       "KuiperBelt",
       {{"KuiperInDepth", "kuiperInDepthPanel"},
        {"KuiperOverView", "kuiperOverViewPanel"},
        {"KuiperTenThing", "kuiper10ThingPanel"}}},
      {"Oort",
       "OortMainPanel",
       "oortCross",
       "OortCloud",
       {{"OortInDepth", "OortInDepthPanel"},
        {"OortOverView", "OortOverViewPanel"},
        {"OortTenThing", "Oort10ThingPanel"}}},
  };
  std::string tour = arrive(kScreens[1]) + readEverything("regionPanel", regions);
  tour +=
      clicks({"/Canvas/regionthreedView"}) + "frame 3\n" +
      clicks({"/Canvas/regionThreePicBack", "/Canvas/regionPicView", "/Canvas/regionThreePicBack",
              "/Canvas/sceneChangeBtn", "/Canvas/sceneChangerPanel/Close",
              "/Canvas/regionPanel/Close", "/Canvas/sceneChangerPanel/apearButon",
              "/Canvas/regionPanel/Close", "/Canvas/sceneChangerPanel/Close"});
  // The main panel's close control opens the scene-changer panel too.
  tour += "state RegionsScript\n" +
          clicks({"/Canvas/regionPanel/Close", "/Canvas/sceneChangerPanel/MainMenu"}) +
          "frame\nscene\n";
  const auto r = drive(tour + "events\n");
  expectCleanTour(r);
  // As at the start, but the belt stays hidden once a region has been opened: ApearClicked
  // brings the main screen back whole.
  auto shown = kScreens[1].shownAtStart;
  shown.erase("belt");
  const Json slots = r.last("state")["slots"];
  for (const auto& [slot, on] : slots.items()) {
    EXPECT_EQ(on, Json(shown.count(slot) > 0)) << slot;
  }
  EXPECT_EQ(r.last("scene")["scene"], "MainMenuFinal");
}

TEST(Content, StarsTourAndTheSunTap) {
  std::string tour = arrive(kScreens[2]);
  for (const char* p : {"SunOverView", "SunInDepth", "SunFacts", "SunTenThings"}) {
    tour += clicks({std::string("/Canvas/sunMainPanel/") + p});
  }
  tour +=
      clicks({"/Canvas/Readings/sun10ThingsPanel/Close", "/Canvas/apearbtns/sun3DView"}) +
      "frame 3\n" +
      clicks({"/Canvas/sunPicThreeBack", "/Canvas/apearbtns/sunPicView", "/Canvas/sunPicThreeBack",
              "/Canvas/sunMainPanel/SunOverView", "/Canvas/Readings/sunOverViewPanel/Close",
              "/Canvas/apearButtonMain", "/Canvas/sceneChangerPanel/Back", "/Canvas/sceneChangeBtn",
              "/Canvas/sceneChangerPanel/Close"});
  tour += "state StarsScript\npointer-down SunClicked\nframe\nscene\nstate StarsScript\nobjects\n";
  const auto r = drive(tour + "events\n");
  expectCleanTour(r);
  const auto states = r.printed("state");
  ASSERT_EQ(states.size(), 2u);
  for (const auto& [slot, on] : states[0]["slots"].items()) {
    EXPECT_EQ(on, Json(kScreens[2].shownAtStart.count(slot) > 0)) << slot;
  }
  // "stars" opens on the Sun's interior beside the in-depth panel: the cut-away that the panel
  // keeps beside it, while the model view's own, in the middle of the screen, waits hidden.
  EXPECT_EQ(r.last("scene")["scene"], "stars");
  const std::set<std::string> shownInStars{"sun3DView",    "sunPicView",      "sunInDethPanel",
                                           "sunMainPanel", "apearButtonMain", "apearbtns"};
  for (const auto& [slot, on] : states[1]["slots"].items()) {
    EXPECT_EQ(on, Json(shownInStars.count(slot) > 0)) << slot;
  }
  bool beside = false;
  for (const auto& o : r.last("objects")["objects"]) {
    if (o["path"] == "/InsideBackdrop/sunInside") beside = o["shown"].get<bool>();
  }
  EXPECT_TRUE(beside);
}

// The sun's main panel invites a tap on the Sun in both scenes that carry it, so the whole Sun
// of "stars", shown again once its reading panel is closed, answers a tap as well.
TEST(Content, TheSunAnswersATapInBothItsScenes) {
  const auto r = drive(arrive(kScreens[2]) + "pointer-down SunClicked\nframe\nscene\nevents\n" +
                       clicks({"/Canvas/Readings/sunInDethPanel/Close"}) +
                       "pointer-down SunClicked\nframe\nevents\nscene\n");
  expectCleanTour(r);
  const auto scenes = r.printed("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["scene"], "stars");
  EXPECT_EQ(scenes[1]["scene"], "stars");
  const Json last = r.last("events")["events"];
  EXPECT_EQ(ofKind({last.begin(), last.end()}, "loaded").size(), 1u);
}

// The same operations through the `orrery drive` binary, as a user of the driver runs them.
TEST(Binary, DrivesEachClassFromItsFixture) {
  struct Case {
    const char* cls;
    const char* op;
    const char* slot;  // hidden by the operation
  };
  const Case cases[] = {
      {"SmallBodiesScript", "SmallThreedView", "smallBodiesPanel"},
      {"RegionsScript", "Region3DView", "regionPanel"},
      {"StarsScript", "SunThreeView", "sunAllIt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls);
    const auto r = driveBinary(std::string("fixture ") + c.cls + " ad_manager\nframe\npress " +
                               c.cls + "." + c.op + "\nstate " + c.cls + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.last("state")["slots"][c.slot], false);
  }
  const auto r =
      driveBinary("fixture SunClicked ad_manager\nframe\npointer-down SunClicked\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("scene")["scene"], "stars");
}

}  // namespace
}  // namespace small_bodies
