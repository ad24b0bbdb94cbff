// A crawl through the app as a reader clicks it, always from the main menu: every topic screen
// and the interior screen are reached by clicks, each screen leaves for the menu, and every
// control shown in every state reached (breadth first, a few presses deep into each screen)
// raises no fault and does something: it changes what is shown, loads a scene or tells the
// platform something.
#include <gtest/gtest.h>

#include <deque>
#include <iostream>
#include <map>
#include <set>

#include "navigation/reader.hpp"

namespace {

using navigation::kSettle;
using navigation::pathText;
using navigation::Reader;
using navigation::stateKey;

constexpr int kDepth = 4;          // presses into each screen from its start
constexpr int kMaxPresses = 4000;  // a bound on the whole crawl

// What the crawl saw.
struct Crawl {
  int presses = 0;
  std::set<std::string> scenes;           // reached by clicks
  std::set<std::string> leaveForTheMenu;  // scenes with a control route to the menu
  std::vector<std::string> faults;        // with the clicks that led there
  std::vector<std::string> restless;      // states that change or report with no press
  int states = 0, unexplored = 0;         // states crawled, and those the bound left
  // Each control pressed ("SCENE PATH"), and the clicks of a press of it that did something
  // (empty while none has).
  std::map<std::string, std::string> did;
  std::map<std::string, std::vector<std::string>> firstPath;  // scene -> clicks to its start
};

Crawl crawl() {
  Crawl c;
  Reader r;
  struct Item {
    std::vector<std::string> path;
    int depth;  // presses since the scene started
  };
  std::deque<Item> queue{{{}, 0}};
  std::set<std::string> seen;
  r.replay({});
  seen.insert(stateKey(r.scene(), r.shown()));
  c.firstPath["MainMenuFinal"] = {};
  while (!queue.empty() && c.presses < kMaxPresses) {
    const Item item = queue.front();
    queue.pop_front();
    ++c.states;
    r.replay(item.path);
    const std::string scene = r.scene();
    // Left alone, a state stays as it is and tells nothing, so what a press changes is its own.
    r.events();
    const auto still = r.shown();
    r.run("frame " + std::to_string(kSettle));
    if (!r.events().empty() || r.shown() != still) c.restless.push_back(pathText(item.path));
    const auto controls = r.shownControls();
    for (const auto& control : controls) {
      if (c.presses >= kMaxPresses) break;
      ++c.presses;
      r.replay(item.path);
      const auto before = r.shown();
      r.events();
      r.click(control);
      const auto events = r.events();
      const std::string after = r.scene();
      std::vector<std::string> path = item.path;
      path.push_back(control);
      bool loaded = false;
      for (const auto& e : events) {
        if (e["e"] == "fault") c.faults.push_back(pathText(path) + ": " + e.dump());
        if (e["e"] == "loaded") loaded = true;
      }
      const auto now = r.shown();
      std::string& did = c.did[scene + " " + control];
      if (did.empty() && (loaded || !events.empty() || now != before)) did = pathText(path);
      if (after != scene) {
        c.scenes.insert(after);
        if (after == "MainMenuFinal") c.leaveForTheMenu.insert(scene);
        c.firstPath.emplace(after, path);
      }
      const bool newScene = after != scene || loaded;
      const int depth = newScene ? 0 : item.depth + 1;
      if (depth > kDepth) continue;
      if (seen.insert(stateKey(after, now)).second) queue.push_back({path, depth});
    }
  }
  c.unexplored = static_cast<int>(queue.size());
  return c;
}

const Crawl& theCrawl() {
  static const Crawl c = crawl();
  return c;
}

TEST(Crawl, ClicksReachEveryTopicSceneAndTheInteriorScreen) {
  const Crawl& c = theCrawl();
  for (const char* scene : {"SolarSystem", "PlanetsFull", "PlanetInside", "MoonsAll",
                            "smallBodiesF", "RegionMainMesket", "StarScene", "MainMenuFinal"}) {
    EXPECT_TRUE(c.scenes.count(scene)) << scene << " is never reached by a click";
  }
  ASSERT_TRUE(c.firstPath.count("PlanetInside"));
  EXPECT_EQ(c.firstPath.at("PlanetInside").back(), "/Canvas/planetPanel/Inside")
      << "the interior screen is reached through the planets screen's control";
}

TEST(Crawl, EveryTopicScreenHasAControlRouteBackToTheMenu) {
  const Crawl& c = theCrawl();
  for (const char* scene : {"SolarSystem", "PlanetsFull", "MoonsAll", "smallBodiesF",
                            "RegionMainMesket", "StarScene"}) {
    EXPECT_TRUE(c.leaveForTheMenu.count(scene)) << scene;
  }
}

// A control pressed again over the panel it opened changes nothing, as it should; a control
// that changes nothing wherever it is pressed is dead.
TEST(Crawl, NoPressFaultsAndEveryShownControlDoesSomething) {
  const Crawl& c = theCrawl();
  RecordProperty("presses", c.presses);
  RecordProperty("states", c.states);
  RecordProperty("unexplored", c.unexplored);
  EXPECT_GT(c.presses, 500) << "the crawl went somewhere";
  EXPECT_GT(c.did.size(), 300u) << "controls pressed";
  std::string faults, idle;
  for (const auto& f : c.faults) faults += f + "\n";
  for (const auto& [control, did] : c.did) {
    if (did.empty()) idle += control + "\n";
  }
  EXPECT_TRUE(c.faults.empty()) << c.faults.size() << " faults:\n" << faults;
  EXPECT_TRUE(c.restless.empty()) << "a state changes by itself: " << c.restless.front();
  EXPECT_TRUE(idle.empty()) << "controls that did nothing wherever they were pressed:\n" << idle;
  std::cout << c.presses << " presses in " << c.states << " states, " << c.unexplored
            << " states left by the bound, " << c.did.size() << " controls\n";
}

// The bodies of every model view are crawled like any control: a tap on one opens its card,
// whose close control and "Read more" do something too. (The reading's own close control lies
// a press deeper than the crawl's bound reaches on every screen; the journeys walk it.)
TEST(Crawl, GoesThroughTheBodyCardsOfEveryModelView) {
  const Crawl& c = theCrawl();
  const std::pair<const char*, const char*> kBodies[] = {
      {"MoonsAll", "Ganymede"},  {"PlanetsFull", "Mars"},           {"SolarSystem", "Sun"},
      {"smallBodiesF", "Pluto"}, {"RegionMainMesket", "OortCloud"},
  };
  auto did = [&](const std::string& scene, const std::string& control) {
    const auto it = c.did.find(scene + " " + control);
    return it != c.did.end() && !it->second.empty();
  };
  for (const auto& [scene, body] : kBodies) {
    EXPECT_TRUE(did(scene, std::string("/BodySpots/") + body)) << scene << " " << body;
    EXPECT_TRUE(did(scene, "/BodyCard/Screen/Card/Close")) << scene;
    EXPECT_TRUE(did(scene, "/BodyCard/Screen/Card/ReadMore")) << scene;
  }
}

// The back key leaves every screen for the menu, the interior screen and the Sun's close-up
// (reached by a tap on the Sun) too.
TEST(Crawl, TheBackKeyLeavesEveryScreenForTheMenu) {
  const Crawl& c = theCrawl();
  Reader r;
  for (const auto& [scene, path] : c.firstPath) {
    if (scene == "MainMenuFinal") continue;
    r.replay(path);
    ASSERT_EQ(r.scene(), scene);
    r.run("key back");
    r.run("frame " + std::to_string(kSettle));
    EXPECT_EQ(r.scene(), "MainMenuFinal") << scene;
  }
  r.replay(c.firstPath.at("StarScene"));
  r.run("pointer-down SunClicked");
  r.run("frame");
  ASSERT_EQ(r.scene(), "stars");
  r.run("key back");
  r.run("frame");
  EXPECT_EQ(r.scene(), "MainMenuFinal");
}

}  // namespace
