// `load SCENE`: the running app goes to a scene as a scene changer takes it there.
#include <gtest/gtest.h>

#include "support/drive.hpp"

namespace {

using testing_support::drive;
using testing_support::ofKind;

TEST(LoadCommand, GoesToTheSceneKeepingWhatLivesAcrossLoads) {
  const auto r =
      drive("start MainMenuFinal\nframe\nevents\nload PlanetInside\nscene\nmusic\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("scene")["scene"], "PlanetInside");
  // The menu's music holder survives the load, as it does when a control changes the scene.
  EXPECT_EQ(r.last("music")["music"]["starts"], 1);
  const auto& events = r.last("events")["events"];
  ASSERT_EQ(ofKind(events, "load").size(), 1u);
  ASSERT_EQ(ofKind(events, "loaded").size(), 1u);
  EXPECT_EQ(ofKind(events, "loaded")[0]["scene"], "PlanetInside");
}

TEST(LoadCommand, ANameTheContentDoesNotHoldOrNoRunIsAnError) {
  for (const char* script : {"start MainMenuFinal\nload NoSuchScene\n",
                             "start MainMenuFinal\nload ../scenes/MainMenuFinal\n",
                             "start MainMenuFinal\nload\n", "load MainMenuFinal\n"}) {
    const auto r = drive(script);
    EXPECT_EQ(r.status, 2) << script;
    EXPECT_NE(r.err.find("orrery drive: line "), std::string::npos) << r.err;
  }
}

}  // namespace
