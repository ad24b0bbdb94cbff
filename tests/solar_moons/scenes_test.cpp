// The solar-system and moons scenes as the content ships them, driven through their own
// controls.

#include <gtest/gtest.h>

#include <map>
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
  // The closing events line takes up what start-up produced, so a later events line begins with
  // what the test itself caused. Tests that look at the first event of a batch depend on this.
  return "start " + scene + "\nadd ad_manager\nframe\nevents\n";
}

// Does two jobs: it collects the slots that are on, and it fails the calling test if a slot is
// empty. The check is an EXPECT because gtest's ASSERT macros can't be used in a function that
// returns a value.
std::set<std::string> shownSlots(const Json& state) {
  std::set<std::string> out;
  for (const auto& [slot, value] : state["slots"].items()) {
    EXPECT_FALSE(value.is_null()) << slot << " is empty";
    if (value == true) out.insert(slot);
  }
  return out;
}

// Collects the operations of one class that some control calls; several controls calling the same
// one count once. For cls "MoonScript" the target "MoonScript.Cross" gives "Cross". The dot
// belongs to the prefix, so a class whose name merely starts the same way doesn't match.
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

// Asks the driver for the list instead of repeating it here, so an operation added to the class
// without a control makes the comparison with boundOps fail.
std::set<std::string> declaredOps(const std::string& cls) {
  const auto r = drive("describe " + cls + "\n");
  return r.last("describe")["ops"].get<std::set<std::string>>();
}

// Looks through the whole batch, because other events may stand before the scene's loaded event.
bool loaded(const std::vector<Json>& events, const std::string& scene) {
  for (const auto& e : testing_support::ofKind(events, "loaded")) {
    if (e["scene"] == scene) return true;
  }
  return false;
}

// The prefix is 26 characters long, so substr(26) leaves the control's own name. Further controls
// on the panel are allowed; the six topics are the minimum.
void expectTopicControls(const Json& controls) {
  std::set<std::string> found;
  for (const auto& c : controls["controls"]) {
    const std::string path = c["path"];
    if (path.rfind("/Canvas/sceneChangerPanel/", 0) == 0) found.insert(path.substr(26));
  }
  for (const char* t : {"SolarSystem", "Planets", "Moons", "SmallBodies", "Regions", "Stars"}) {
    EXPECT_TRUE(found.count(t)) << "no topic control " << t;
  }
}

// Comparing the whole set of shown slots also proves that the rest are hidden, and the two
// operation sets must be equal, so neither an unbound operation nor an undeclared target gets
// through.
TEST(SolarSystemScene, StartsOnTheMainPanelWithEverySlotFilled) {
  const auto r = drive("start SolarSystem\nstate SolarSystemScript\ncontrols\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(shownSlots(r.last("state")),
            (std::set<std::string>{"threedView", "pictures", "mainSolarPanel", "crossButton",
                                   "sceneChangeBtn"}));
  EXPECT_EQ(boundOps(r.last("controls"), "SolarSystemScript"), declaredOps("SolarSystemScript"));
  expectTopicControls(r.last("controls"));
}

// Clicks through one continuous session, so each state carries over what the earlier steps left
// behind. The four state lines in the script correspond to states[0] to states[3]; inserting
// another one shifts those indexes.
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
  // Stops here if the script printed fewer states, since the lines below index up to states[3].
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(shownSlots(states[0]),
            (std::set<std::string>{"threedView", "pictures", "mainSolarPanel", "cometPanel"}));
  EXPECT_EQ(shownSlots(states[1]), (std::set<std::string>{"SolarSystemModel", "namedSceneObjects",
                                                          "picThreeDBack", "crossButton"}));
  // crossButton sits on the main panel: its own flag stays set while the panel is away.
  EXPECT_EQ(shownSlots(states[2]), (std::set<std::string>{"threedView", "pictures", "crossButton",
                                                          "mainSolarPanel1", "sceneChangeBtn"}));
  EXPECT_EQ(shownSlots(states[3]), (std::set<std::string>{"mainSolarPanel1", "crossButton",
                                                          "sceneChangerPanel", "sceneChangeBtn"}));
  EXPECT_EQ(r.last("scene")["scene"], "MoonsAll");
  const auto events = r.events();
  // Checks the session for faults and ignored events as well, so the tour fails on them even if
  // the states happen to match.
  EXPECT_TRUE(testing_support::ofKind(events, "fault").empty());
  EXPECT_TRUE(testing_support::ofKind(events, "ignored").empty());
}

TEST(SolarSystemScene, ItsFourLinksReachTheirScenes) {
  // A topic on the main panel, the panel it opens, the link on that panel and the scene the link
  // should load. The topic and the panel are separate because their names differ: Sun opens
  // starPanel.
  struct Link {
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
    // The events line between the two clicks ends the first batch, so the last batch holds what
    // the link click caused and nothing from opening the panel.
    const auto r = drive(enter("SolarSystem") + "click /Canvas/mainSolarPanel/Topics/" + l.topic +
                         "\nevents\nclick /Canvas/" + l.panel + "/" + l.link + "\nevents\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = r.printed("events").back()["events"];
    // The order is part of the check: the load request comes first and the interstitial call
    // directly after it. The loaded event may stand anywhere in the batch.
    EXPECT_EQ(events.front(), (Json{{"e", "load"}, {"scene", l.scene}}));
    EXPECT_EQ(events[1]["call"], "primary.loadInterstitial");
    // events is a single Json array here, while loaded takes a vector, so the elements are copied
    // over.
    EXPECT_TRUE(loaded(std::vector<Json>(events.begin(), events.end()), l.scene));
  }
}

// The slot count is compared with the shared list, and shownSlots then rejects any slot that the
// scene leaves empty.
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
  expected.erase("ApearMainButn");
  EXPECT_EQ(boundOps(r.last("controls"), "MoonScript"), expected);
  expectTopicControls(r.last("controls"));
}

// The panel is off when the scene starts, so it is switched on first; without that the final check
// would pass even if the animation called nothing. ApearMainButn hides sceneChangerPanel, which
// makes the change visible after 30 frames.
TEST(MoonsScene, TheMainPanelsOpeningAnimationCallsApearMainButn) {
  const auto r =
      drive("start MoonsAll\nset MoonScript.sceneChangerPanel on\nframe 30\nstate MoonScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("state")["slots"]["sceneChangerPanel"], false);
}

TEST(MoonsScene, ATourThroughItsOwnControls) {
  // The 30 frames let the opening animation make its ApearMainButn call before the first click.
  // Coming later, that call could show moonPanel or hide sceneChangerPanel in the middle of the
  // tour.
  const auto r = drive(enter("MoonsAll") +
                       "frame 30\n"
                       "click /Canvas/moonPanel/Families/Saturn\n"
                       "click /Canvas/saturnMoons/Body/Moons/Mimas\n"
                       "state MoonScript\n"
                       "click /Canvas/saturnMoons/Body/Reading/FlyBy\n"
                       "state MoonScript\n"
                       "click /Canvas/enceladusFlyByPanel/Close\n"
                       "click /Canvas/moonPanel/Families/Uranus\n"
                       "click /Canvas/uranusMoons/Body/Moons/Miranda\n"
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
  const std::set<std::string> featured{"enceladusMainPanel", "europaMainPanel", "moonMainPanel",
                                       "titanMainPanel", "apearButtons"};
  // Takes the set by value and returns the enlarged copy, so the shared slots need not be repeated
  // in the first three expectations.
  auto with = [&](std::set<std::string> s) {
    s.insert(featured.begin(), featured.end());
    return s;
  };
  // moonCrosVanished and sceneChangButn are missing because opening a family hides them. Choosing
  // Mimas afterwards hides the other moons but keeps Saturn's own panel.
  EXPECT_EQ(shownSlots(states[0]),
            with({"moonPanel", "moonThreeDbutton", "moonPicButton", "saturnMoons", "saturnMims",
                  "earthCrossed", "jupiterCrossed", "saturnCrossed", "marsCrossed"}));
  // The reading page takes away saturnMoons and saturnCrossed, while saturnMims stays because
  // reading operations don't touch moons. Closing the page turns saturnCrossed on again, so it is
  // back in the next state.
  EXPECT_EQ(shownSlots(states[1]),
            with({"moonPanel", "moonThreeDbutton", "moonPicButton", "saturnMims",
                  "enceladusFlyByPanel", "earthCrossed", "jupiterCrossed", "marsCrossed"}));
  // Closing the families leaves Miranda up.
  auto closed = with({"moonPanel", "moonThreeDbutton", "moonPicButton", "urnausMiranda",
                      "earthCrossed", "jupiterCrossed", "saturnCrossed", "marsCrossed",
                      "moonCrosVanished", "sceneChangButn"});
  // Opening the Uranus family also hides enceladusMainPanel, the extra hide its row carries, and
  // no later step of the tour shows it again. It has to be erased after with() has put it in.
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

// Each family's panel holds the controls of its own planet's moons and featured moons, and of
// no other: Titan is Saturn's, whatever family operation its reading rows were written beside.
TEST(MoonsScene, EachFamilyPanelHoldsOnlyItsPlanetsMoons) {
  // The expected operations behind the controls under each panel, keyed by the panel's slot. They
  // are written out rather than taken from the rows, since the rows pair Titan's pages with
  // uranusMoons while its controls stand under saturnMoons.
  const std::map<std::string, std::set<std::string>> families = {
      {"earthMoons",
       {"ChandaMoon", "MoonInDepth", "MoonFacts", "MoonFaqs", "MoonMisConcept", "MoonTenThings",
        "MoonTrivia"}},
      {"marsMoons", {"MarsDeimios", "MarsPhobosMoon"}},
      {"jupiterMoons",
       {"jupiterCalsto", "jupterEurpa", "jupterGenmod", "juptrIo", "EuropaInDepth", "EuropaFacts",
        "EuropaFaqs", "EuropaTenThings"}},
      {"saturnMoons",
       {"SatrnDionee", "SatrnEnclds", "SatrnEphimtus", "SatrnHln", "SatrnHyperione", "SatrnIpetus",
        "SatrnJanuse", "SatrnMimase", "SatrnPandre", "EnceladusInDepth", "EnceladusFacts",
        "EnceladusFlyBy", "EnceladusDecades", "TitanOverView", "TitanInDepth", "TitanFacts"}},
      {"uranusMoons",
       {"UrnsAreale", "UrnsMirandae", "UrnsOberone", "urnsTitaniae", "UrnsUmbriale"}},
      {"neptuneMoons", {"NeptuneProteuse", "NeptuneTritone"}},
      {"plutoMoons", {"PlutoCharoone"}},
      {"haumeaMoons", {"HaumeaIakae", "HaumeaNamekae"}},
      {"erisMoons", {"erisDysnomiae"}},
  };
  const auto r = drive("start MoonsAll\ncontrols\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::set<std::string>> found;
  for (const auto& c : r.last("controls")["controls"]) {
    const std::string path = c["path"];
    for (const auto& [group, ops] : families) {
      // The slash after the group name makes sure that the control lies inside the panel and that
      // no longer panel name matches.
      if (path.rfind("/Canvas/" + group + "/", 0) != 0) continue;
      for (const auto& t : c["targets"]) {
        const std::string target = t;
        // CrosingMoonsPanels is left out because it closes the families and belongs to no one
        // moon. "MoonScript." has 11 characters, hence the substr below.
        if (target.rfind("MoonScript.", 0) == 0 && target != "MoonScript.CrosingMoonsPanels") {
          found[group].insert(target.substr(11));
        }
      }
    }
  }
  // found[group] creates an empty set for a panel without controls, so such a panel is reported as
  // a mismatch.
  for (const auto& [group, ops] : families) EXPECT_EQ(found[group], ops) << group;
  const auto state = drive("start MoonsAll\nstate MoonScript\n");
  EXPECT_EQ(state.last("state")["slots"]["titanMainPanel"], true);
}

// Titan's rows open its page and close Saturn's family, so that its page stands alone, as
// every other family's pages do, and closing it leaves the screen whole, with its topic control.
TEST(MoonsScene, TitansPagesOpenFromSaturnsFamilyAndCloseToTheMainPanel) {
  // The first events line ends the batch that holds the opening of the family, so the last batch
  // covers just the reading page and its closing. That is what the ad check at the end looks at.
  const auto r = drive(enter("MoonsAll") +
                       "frame 30\n"
                       "click /Canvas/moonPanel/Families/Saturn\n"
                       "events\n"
                       "click /Canvas/saturnMoons/Body/TitanReading/InDepth\n"
                       "state MoonScript\n"
                       "click /Canvas/titanInDepthPanel/Close\n"
                       "state MoonScript\n"
                       "events\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = r.printed("state");
  ASSERT_EQ(states.size(), 2u);
  const auto open = shownSlots(states[0]);
  EXPECT_TRUE(open.count("titanInDepthPanel"));
  for (const auto* group : {"saturnMoons", "uranusMoons"}) EXPECT_FALSE(open.count(group)) << group;
  const auto closed = shownSlots(states[1]);
  EXPECT_FALSE(closed.count("titanInDepthPanel"));
  for (const auto* slot : {"moonPanel", "sceneChangButn", "moonThreeDbutton", "moonPicButton"}) {
    EXPECT_TRUE(closed.count(slot)) << slot;
  }
  // A reading row is no move between screens: the ad trigger stays quiet.
  EXPECT_TRUE(testing_support::ofKind(r.printed("events").back()["events"], "ad").empty());
}

// A family's moons stand right under its title, in view as the panel opens, whatever the
// length of the family's text (which follows them, scrolled to).
TEST(MoonsScene, AFamilysMoonsStandUnderItsTitleOnEveryScreen) {
  // Pairs the button's name on the main panel with the slot of the panel it opens. The sequence
  // also ties each printed layout to its family by index.
  const std::vector<std::pair<std::string, std::string>> families = {
      {"Earth", "earthMoons"},   {"Mars", "marsMoons"},     {"Jupiter", "jupiterMoons"},
      {"Saturn", "saturnMoons"}, {"Uranus", "uranusMoons"}, {"Neptune", "neptuneMoons"},
      {"Pluto", "plutoMoons"},   {"Haumea", "haumeaMoons"}, {"Eris", "erisMoons"}};
  // A wide, a tall and a nearly square screen, so the placement can't depend on one shape.
  for (const auto* screen : {"1280 720", "720 1280", "800 600"}) {
    std::string script = std::string("screen ") + screen + "\n";
    for (const auto& [button, group] : families) {
      // The scene is started afresh for each family, so a panel opened earlier can't affect the
      // next layout. The waits give the scene and then the panel time to settle before the layout
      // is printed.
      script += "start MoonsAll\nwait 1\nclick /Canvas/moonPanel/Families/" + button +
                "\nwait 1\nlayout\n";
    }
    const auto r = drive(script);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto& layouts = r.printed("layout");
    ASSERT_EQ(layouts.size(), families.size());
    for (size_t i = 0; i < families.size(); ++i) {
      const std::string group = "/Canvas/" + families[i].second;
      SCOPED_TRACE(std::string(screen) + " " + group);
      std::map<std::string, Json> rects;
      for (const auto& o : layouts[i]["layout"]) rects[o["path"]] = o;
      // Asserted before the lookups, because operator[] on the map would quietly insert an empty
      // entry for a missing path.
      ASSERT_TRUE(rects.count(group) && rects.count(group + "/Title") &&
                  rects.count(group + "/Body/Moons"));
      // Takes the panel's clip area rather than its rect, since what matters below is whether a
      // control falls in the visible part.
      const auto& panel = rects[group]["clip"];
      const auto& title = rects[group + "/Title"]["rect"];
      const auto& moons = rects[group + "/Body/Moons"]["rect"];
      // Element 1 is the lower edge and element 3 the height, with y growing upwards. With a title
      // at y 500 and moons at y 400 of height 90, the gap is 500 - 490 = 10, within the allowed 0
      // to 24. A negative gap would mean that the two overlap.
      const float gap = title[1].get<float>() - (moons[1].get<float>() + moons[3].get<float>());
      EXPECT_GE(gap, 0.f);
      EXPECT_LE(gap, 24.f);
      // Checks the individual controls too, because the Moons container could sit right under the
      // title while its contents ran out of the panel. Both the lower and the upper edge must lie
      // within the clip area.
      for (const auto& [path, o] : rects) {
        if (path.rfind(group + "/Body/Moons/", 0) != 0) continue;
        const auto& b = o["rect"];
        EXPECT_GE(b[1].get<float>(), panel[1].get<float>()) << path;
        EXPECT_LE(b[1].get<float>() + b[3].get<float>(),
                  panel[1].get<float>() + panel[3].get<float>())
            << path;
      }
    }
  }
}

// Here the back key leaves the scene even with a reading panel open, instead of closing that
// panel. The events line before the key ends the earlier batch, so the load request is the first
// event in the last one.
TEST(MoonsScene, BackKeyFromAReadingPanelReturnsToTheMenu) {
  const auto r =
      drive(enter("MoonsAll") +
            "click /Canvas/moonPanel/Families/Earth\n"
            "click /Canvas/earthMoons/Body/Reading/Trivia\nevents\nkey back\nscene\nevents\n");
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
    // Each operation gets a fixture of its own, so slots hidden by one can't influence the next,
    // and a frame runs before the press. The single events line at the end reports on the whole
    // run.
    for (const auto& op : declaredOps(cls)) {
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
