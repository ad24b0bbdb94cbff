// The tour that `make run` takes, through the binary: from the main menu to every topic scene
// by the controls a reader presses, the sun tap, and back to the menu with the back key.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/drive.hpp"

namespace {

using testing_support::Json;
using testing_support::ofKind;

TEST(Tour, ReachesEveryTopicSceneAndReturnsToTheMenuWithTheMusicPlayingOn) {
  std::ifstream in(std::string(ORRERY_SOURCE_DIR) + "/scripts/tour.drive");
  std::stringstream script;
  script << in.rdbuf();
  ASSERT_FALSE(script.str().empty());
  const auto r = testing_support::driveBinary(script.str());
  ASSERT_EQ(r.status, 0) << r.err;

  std::vector<std::string> scenes;
  for (const auto& s : r.printed("scene")) scenes.push_back(s["scene"].get<std::string>());
  EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenuFinal", "SolarSystem", "PlanetsFull",
                                              "MoonsAll", "smallBodiesF", "RegionMainMesket",
                                              "StarScene", "stars", "MainMenuFinal"}));
  const auto& events = r.events();
  EXPECT_TRUE(ofKind(events, "fault").empty()) << Json(events).dump();
  EXPECT_TRUE(ofKind(events, "ignored").empty()) << "every control pressed was on screen";
  EXPECT_TRUE(ofKind(events, "load-failed").empty());
  EXPECT_EQ(r.last("music")["music"], (Json{{"holder", "/Music"}, {"starts", 1}}))
      << "one holder, and the music never restarted";
}

}  // namespace
