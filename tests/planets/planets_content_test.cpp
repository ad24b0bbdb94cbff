// The planets scenes as shipped: every slot filled, the controls bound to the right operations,
// every reading control opening its own panel, and the reader's road from the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/scene_file.hpp"
#include "planet_slots.hpp"
#include "support/drive.hpp"

namespace {

using testing_support::drive;
using testing_support::DriveResult;
using testing_support::Json;
using testing_support::ofKind;

struct SceneCase {
  const char* scene;
  const char* cls;
  const std::vector<std::string>* slots;
  // How a reader gets there: the planets through the main menu, whose ad_manager the ad
  // trigger needs; the interior screen through the planets screen's "Inside the planets"
  // control, and it asks for no interstitial.
  const char* entry;
};

const SceneCase kScenes[] = {
    {"PlanetsFull", "PlanetScript", &planets_test::kPlanetScriptSlots,
     "start MainMenuFinal\nframe\npress SceneChanger.Planets\nframe\n"},
    {"PlanetInside", "PlanetInside", &planets_test::kPlanetInsideSlots,
     "start MainMenuFinal\nframe\npress SceneChanger.Planets\nframe\n"
     "click /Canvas/planetPanel/Inside\nframe\n"},
};

// Runs a script and checks that nothing faulted and every click landed on a shown control.
// The events are printed last, so a script's own `events` lines come before them.
DriveResult run(const std::string& script) {
  DriveResult r = drive(script + "events\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ofKind(r.events(), "fault").empty()) << r.events().front().dump();
  EXPECT_TRUE(ofKind(r.events(), "ignored").empty()) << "a click landed on a hidden control";
  return r;
}

std::set<std::string> shownSlots(const Json& state) {
  std::set<std::string> shown;
  for (const auto& [slot, value] : state["slots"].items()) {
    if (value == true) shown.insert(slot);
  }
  return shown;
}

TEST(PlanetsContent, EverySlotIsFilled) {
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(c.scene);
    const auto r = run(std::string("start ") + c.scene + "\nframe\nstate " + c.cls + "\n");
    const Json slots = r.last("state")["slots"];
    ASSERT_EQ(slots.size(), c.slots->size());
    for (const auto& [slot, value] : slots.items()) EXPECT_FALSE(value.is_null()) << slot;
  }
}

TEST(PlanetsContent, PlanetsFullOpensOnTheMainPanel) {
  const auto r = run("start PlanetsFull\nframe\nstate PlanetScript\n");
  EXPECT_EQ(shownSlots(r.last("state")),
            (std::set<std::string>{"planetPanel", "threeDView", "pictureview", "sceneChangeBtn",
                                   "crossVanished", "earthcorss", "venusCross", "marsCross",
                                   "jupiterCross", "saturnCross", "uranusCross", "planetxCross",
                                   "neptuneCross"}));
}

// The free part of the screen is never empty on the reader's road: the main panel has the
// planets row beside it, a body panel its planet, and coming back from either, or from the
// model view (which shows the planets model alone), brings the row back.
TEST(PlanetsContent, TheMainPanelAndEachBodyPanelHaveTheirModelBesideThem) {
  const auto r = run(std::string(kScenes[0].entry) +
                     "objects\nclick /Canvas/planetPanel/Mars\nframe\nobjects\n"
                     "click /Canvas/Mars/marsPanel/Facts\nframe\nobjects\n"
                     "click /Canvas/Mars/marsFactsPanel/Close\n"
                     "click /Canvas/Mars/marsPanel/marsCross\nframe\nobjects\n"
                     "click /Canvas/threeDView\nframe\nobjects\n"
                     "click /Canvas/picThreDBack\nframe\nobjects\n");
  const auto& lists = r.printed("objects");
  ASSERT_EQ(lists.size(), 6u);
  const auto shown = [&](std::size_t i, const std::string& path) {
    for (const auto& o : lists[i]["objects"]) {
      if (o["path"] == path) return o["shown"].get<bool>();
    }
    ADD_FAILURE() << "no object " << path;
    return false;
  };
  const std::string row = "/RowBackdrop/planetRow", mars = "/BodyBackdrops/Mars/Model",
                    model = "/Models/planetModel";
  const struct {
    const char* when;
    bool row, mars, model;
  } expected[] = {{"at the start", true, false, false},       {"Mars open", false, true, false},
                  {"reading about Mars", false, true, false}, {"Mars closed", true, false, false},
                  {"the model view", false, false, true},     {"back from it", true, false, false}};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    SCOPED_TRACE(expected[i].when);
    EXPECT_EQ(shown(i, row), expected[i].row);
    EXPECT_EQ(shown(i, mars), expected[i].mars);
    EXPECT_EQ(shown(i, model), expected[i].model);
  }
}

TEST(PlanetsContent, PlanetInsideOpensOnTheMainPanelWithThePlanetsModel) {
  const auto r = run("start PlanetInside\nframe\nstate PlanetInside\n");
  EXPECT_EQ(shownSlots(r.last("state")), (std::set<std::string>{"planetPanel", "planetModel"}));
}

// Every operation is reachable from a control (crossButtonVanished through Mercury's in-depth
// control on the planets screen).
TEST(PlanetsContent, ControlsReachEveryOperation) {
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(c.scene);
    const auto r = run(std::string("describe ") + c.cls + "\nstart " + c.scene + "\ncontrols\n");
    std::set<std::string> unbound;
    const Json ops = r.last("describe")["ops"];
    for (const auto& op : ops) unbound.insert(c.cls + ("." + op.get<std::string>()));
    const Json controls = r.last("controls")["controls"];
    for (const auto& control : controls) {
      for (const auto& target : control["targets"]) unbound.erase(target.get<std::string>());
    }
    EXPECT_TRUE(unbound.empty()) << *unbound.begin();
  }
}

// The groups of the body and reading panels under /Canvas.
const std::set<std::string> kBodies = {"Mercury", "Venus",  "Earth",   "Mars",   "Jupiter",
                                       "Saturn",  "Uranus", "Neptune", "PlanetX"};

// The kind of reading panel a body panel's control should open, from the control's name.
bool opensKind(const std::string& control, const std::string& panel) {
  auto has = [&](const char* part) { return panel.find(part) != std::string::npos; };
  if (control == "InDepth") return has("InDepth");
  if (control == "Facts") return has("Fact");
  if (control == "Faq") return has("Faq");
  if (control == "TenThings") return has("10Thing") || has("TenThing");
  if (control == "Trivia") return has("Trivia");
  if (control == "Moons") return has("Moon");
  if (control == "Rings") return has("Ring");
  if (control == "OverView") return has("OverView");
  if (control == "WhatNext") return has("WhatNext");
  return false;
}

// Each body control of the main panel opens its body, and each reading control of a body panel
// opens one reading panel of that body, of the kind its name says; its close control closes it.
TEST(PlanetsContent, EachReadingControlOpensItsOwnPanel) {
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(c.scene);
    const std::string cls = c.cls;
    const auto listing = run(std::string("start ") + c.scene + "\ncontrols\n");
    // /Canvas/BODY/BODYPANEL/CONTROL, in scene order; the close controls aside.
    struct Reading {
      std::string body, control, path;
    };
    std::vector<Reading> readings;
    std::map<std::string, std::string> closers;  // body -> its body panel's close control
    std::size_t readingCloses = 0;
    const Json controls = listing.last("controls")["controls"];
    for (const auto& control : controls) {
      const std::string path = control["path"];
      const std::string target = control["targets"][0];
      if (path.rfind("/Canvas/", 0) != 0 || std::count(path.begin(), path.end(), '/') != 4) {
        continue;
      }
      const std::string body = path.substr(8, path.find('/', 8) - 8);
      if (!kBodies.count(body)) continue;
      if (target == cls + ".CrossingPlanetPanels") {
        ++readingCloses;
      } else if (target == cls + ".MainPanelsCross" || target == cls + ".Cross") {
        closers[body] = path;
      } else {
        readings.push_back({body, path.substr(path.rfind('/') + 1), path});
      }
    }
    ASSERT_EQ(readings.size(), 45u);
    EXPECT_EQ(readingCloses, 45u) << "one close control on every reading panel";
    ASSERT_EQ(closers.size(), kBodies.size());

    std::string script = c.entry;
    std::string open;
    for (const Reading& rd : readings) {
      if (rd.body != open) {
        if (!open.empty()) script += "click " + closers[open] + "\n";
        script += "click /Canvas/planetPanel/" + rd.body + "\n";
        open = rd.body;
      }
      script += "click " + rd.path + "\nobjects\npress " + cls + ".CrossingPlanetPanels\n";
    }
    const auto r = run(script);
    const auto shots = r.printed("objects");
    ASSERT_EQ(shots.size(), readings.size());
    for (std::size_t i = 0; i < readings.size(); ++i) {
      const Reading& rd = readings[i];
      SCOPED_TRACE(rd.path);
      const std::string group = "/Canvas/" + rd.body + "/";
      std::vector<std::string> shownPanels;
      for (const auto& o : shots[i]["objects"]) {
        const std::string path = o["path"];
        if (path.rfind(group, 0) != 0 || path.find('/', group.size()) != std::string::npos) {
          continue;
        }
        if (o["active"] == true) shownPanels.push_back(path.substr(group.size()));
      }
      // The body panel and one reading panel.
      ASSERT_EQ(shownPanels.size(), 2u);
      EXPECT_TRUE(opensKind(rd.control, shownPanels[1])) << shownPanels[1];
    }
  }
}

// Every body and reading panel has a title and a text, with nothing left of a template.
TEST(PlanetsContent, PanelsHaveTitlesAndTexts) {
  engine::SceneLibrary library(ORRERY_CONTENT_DIR);
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(c.scene);
    const auto scene = library.load(c.scene);
    std::set<std::string> panels(planets_test::planetScriptGroups().at("PANELS").begin(),
                                 planets_test::planetScriptGroups().at("PANELS").end());
    std::map<std::size_t, std::set<std::string>> labelled;  // panel index -> its texts
    for (std::size_t i = 0; i < scene->objects.size(); ++i) {
      const auto& o = scene->objects[i];
      if (o.label) {
        EXPECT_EQ(o.label->text.find("${"), std::string::npos) << o.name;
        if (o.parent && !o.label->text.empty()) labelled[*o.parent].insert(o.name);
      }
    }
    std::size_t found = 0;
    for (std::size_t i = 0; i < scene->objects.size(); ++i) {
      if (!panels.count(scene->objects[i].name)) continue;
      ++found;
      EXPECT_TRUE(labelled[i].count("Title")) << scene->objects[i].name;
      EXPECT_TRUE(labelled[i].count("Text")) << scene->objects[i].name;
    }
    EXPECT_EQ(found, panels.size());
  }
}

Json stateAfter(const DriveResult& r, std::size_t i) {
  return r.printed("state").at(i)["slots"];
}

// From the main menu (through its topic switch, whatever the menu's own layout) into the planets,
// through a body's reading panel, the views and the scene-changer panel, and on to another topic.
TEST(PlanetsContent, TheReaderRoadFromTheMainMenu) {
  const auto r = run(
      "start MainMenuFinal\nframe\npress SceneChanger.Planets\nevents\nscene\n"
      "click /Canvas/planetPanel/Mars\nclick /Canvas/Mars/marsPanel/Facts\nstate PlanetScript\n"
      "click /Canvas/Mars/marsFactsPanel/Close\nclick /Canvas/Mars/marsPanel/marsCross\n"
      "state PlanetScript\n"
      "click /Canvas/threeDView\nclick /Canvas/onebyone\nclick /Canvas/ThreedPanel/Earth/Inside\n"
      "state PlanetScript\n"
      "click /Canvas/picThreDBack\nclick /Canvas/sceneChangeBtn\nstate PlanetScript\n"
      "click /Canvas/sceneChangerPanel/Back\nstate PlanetScript\n"
      "click /Canvas/sceneChangeBtn\nclick /Canvas/sceneChangerPanel/Moons\nscene\n");
  EXPECT_EQ(r.printed("scene")[0]["scene"], "PlanetsFull");

  const Json facts = stateAfter(r, 0);
  EXPECT_EQ(facts["marsPanel"], true);
  EXPECT_EQ(facts["marsFactsPanel"], true);
  EXPECT_EQ(facts["marsCross"], false);
  EXPECT_EQ(facts["sceneChangeBtn"], false);
  EXPECT_EQ(facts["planetPanel"], false);

  const Json closed = stateAfter(r, 1);
  EXPECT_EQ(closed["marsPanel"], false);
  EXPECT_EQ(closed["marsFactsPanel"], false);
  EXPECT_EQ(closed["planetPanel"], true);
  EXPECT_EQ(closed["sceneChangeBtn"], true);

  const Json oneByOne = stateAfter(r, 2);
  EXPECT_EQ(oneByOne["earthInside"], true);
  EXPECT_EQ(oneByOne["lightEnabled"], true);
  EXPECT_EQ(oneByOne["ThreedPanel"], true);

  const Json changer = stateAfter(r, 3);
  EXPECT_EQ(changer["sceneChangerPanel"], true);
  EXPECT_EQ(changer["planetPanel"], false);
  EXPECT_EQ(changer["earthInside"], false);

  const Json back = stateAfter(r, 4);
  EXPECT_EQ(back["sceneChangerPanel"], false);
  EXPECT_EQ(back["planetPanel"], true);
  EXPECT_EQ(back["threeDView"], true);
  EXPECT_EQ(back["pictureview"], true);
  EXPECT_EQ(back["sceneChangeBtn"], true);

  EXPECT_EQ(r.last("scene")["scene"], "MoonsAll");
}

// Each row of the one-by-one panel shows its own body: its surface control that body's surface
// model alone, its inside control that body's interior model alone.
TEST(PlanetsContent, EachOneByOneRowShowsItsOwnBody) {
  const struct {
    const char* row;
    const char* surface;
    const char* inside;
  } rows[] = {
      {"Mercury", "mercuryRound", "mercuryInside"}, {"Venus", "venusRound", "venusInside"},
      {"Earth", "earthround", "earthInside"},       {"Mars", "marsRound", "marsInside"},
      {"Jupiter", "jupiterRound", "jupiterInside"}, {"Saturn", "saturnRound", "saturnInside"},
      {"Uranus", "uranusRound", "uranusInside"},    {"Neptune", "neptuneRound", "neptuneInside"},
      {"PlanetX", "planetXRound", "planetXInside"},
  };
  std::string script =
      std::string(kScenes[0].entry) + "click /Canvas/threeDView\n" + "click /Canvas/onebyone\n";
  for (const auto& r : rows) {
    for (const char* control : {"Surface", "Inside"}) {
      script += std::string("click /Canvas/ThreedPanel/") + r.row + "/" + control +
                "\nstate PlanetScript\n";
    }
  }
  const auto r = run(script);
  const std::set<std::string> models(planets_test::kModelHideOrder.begin(),
                                     planets_test::kModelHideOrder.end());
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    for (std::size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(std::string(rows[i].row) + (k == 0 ? " surface" : " inside"));
      std::set<std::string> shown;
      for (const std::string& slot : shownSlots(r.printed("state").at(2 * i + k))) {
        if (models.count(slot)) shown.insert(slot);
      }
      EXPECT_EQ(shown, std::set<std::string>{k == 0 ? rows[i].surface : rows[i].inside});
    }
  }
}

TEST(PlanetsContent, TheMainMenuControlAndTheBackKeyLeaveForTheMenu) {
  for (const char* leave :
       {"click /Canvas/sceneChangeBtn\nclick /Canvas/sceneChangerPanel/MainMenu\n",
        "click /Canvas/planetPanel/Saturn\nkey back\n"}) {
    const auto r = run(std::string("start MainMenuFinal\nframe\npress SceneChanger.Planets\n") +
                       leave + "scene\n");
    EXPECT_EQ(r.last("scene")["scene"], "MainMenuFinal") << leave;
  }
}

// The interior screen is a scene of its own, so that its controller alone answers the back
// key; the planets screen's main panel links to it, and the interior screen's panel does not.
TEST(PlanetsContent, TheInteriorScreenIsReachedFromThePlanetsPanelAndLeavesForTheMenu) {
  const auto r =
      run("start MainMenuFinal\nframe\npress SceneChanger.Planets\nframe\nevents\n"
          "click /Canvas/planetPanel/Inside\nscene\nevents\ncontrols\nkey back\nscene\n");
  EXPECT_EQ(r.printed("scene")[0]["scene"], "PlanetInside");
  const Json& link = r.printed("events")[1]["events"];
  EXPECT_EQ(link, (Json::array({{{"e", "load"}, {"scene", "PlanetInside"}},
                                {{"e", "loaded"}, {"scene", "PlanetInside"}}})))
      << "no ad trigger on the way in";
  for (const auto& c : r.last("controls")["controls"]) {
    const std::string path = c["path"];
    EXPECT_NE(path, "/Canvas/planetPanel/Inside") << "only the planets screen links inside";
    if (path == "/Canvas/Back") {
      EXPECT_EQ(c["targets"], Json::array({"SceneLink.Open"}));
      EXPECT_EQ(c["shown"], true);
      continue;
    }
    if (path.rfind("/HouseCard/", 0) == 0) continue;  // the house card stands over every scene
    for (const auto& t : c["targets"]) {
      EXPECT_EQ(t.get<std::string>().rfind("PlanetInside.", 0), 0u) << path << " calls " << t;
    }
  }
  EXPECT_EQ(r.last("scene")["scene"], "MainMenuFinal");
}

// The way out on screen: the control at the top left goes back to the planets screen, from the
// main panel and from an open body and page alike, without an interstitial.
TEST(PlanetsContent, TheInteriorScreensBackControlReturnsToThePlanets) {
  for (const std::string opened :
       {"", "click /Canvas/planetPanel/Saturn\nclick /Canvas/Saturn/saturnPanel/Facts\n"}) {
    SCOPED_TRACE(opened);
    const auto r = run("start PlanetInside\nadd ad_manager\nframe\n" + opened +
                       "events\nclick /Canvas/Back\nevents\nscene\n");
    EXPECT_EQ(r.last("scene")["scene"], "PlanetsFull");
    EXPECT_EQ(r.printed("events")[1]["events"],
              (Json::array({{{"e", "load"}, {"scene", "PlanetsFull"}},
                            {{"e", "loaded"}, {"scene", "PlanetsFull"}}})));
  }
}

TEST(PlanetsContent, PlanetInsideTiesTheModelsToThePanels) {
  const auto r =
      run("start PlanetInside\nframe\nclick /Canvas/planetPanel/Venus\nstate PlanetInside\n"
          "click /Canvas/Venus/venusPanel/Facts\nclick /Canvas/Venus/venusPanel/Trivia\n"
          "state PlanetInside\nclick /Canvas/Venus/venusPanel/venusCross\nstate PlanetInside\n"
          "events\nkey back\nevents\nscene\n");
  const Json opened = stateAfter(r, 0);
  EXPECT_EQ(opened["venusPanel"], true);
  EXPECT_EQ(opened["venusRound"], true);
  EXPECT_EQ(opened["planetModel"], true);
  const Json reading = stateAfter(r, 1);
  EXPECT_EQ(reading["venusFactsPanel"], true);
  EXPECT_EQ(reading["venusTriviaPanel"], true);
  EXPECT_EQ(reading["venusInside"], true);
  EXPECT_EQ(reading["venusRound"], false);
  const Json closed = stateAfter(r, 2);
  EXPECT_EQ(closed["planetPanel"], true);
  EXPECT_EQ(closed["venusPanel"], false);
  EXPECT_EQ(closed["venusInside"], false);
  const Json leaving = r.printed("events").at(1)["events"];
  EXPECT_EQ(ofKind(leaving, "load"),
            (std::vector<Json>{{{"e", "load"}, {"scene", "MainMenuFinal"}}}));
  EXPECT_TRUE(ofKind(leaving, "ad").empty()) << "the back key fires no ad trigger";
  EXPECT_EQ(r.last("scene")["scene"], "MainMenuFinal");
}

}  // namespace
