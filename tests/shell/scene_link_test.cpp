// SceneLink: the content names the scene, Open asks for it, and no interstitial comes with it.
#include <gtest/gtest.h>

#include "support/drive.hpp"

namespace {

using testing_support::drive;
using testing_support::Json;
using testing_support::ofKind;

TEST(SceneLink, OpensTheSceneTheContentNamesWithoutAnAdTrigger) {
  const auto r = drive(
      "start MainMenuFinal\nframe\nadd SceneLink\nfield SceneLink.scene MoonsAll\nevents\n"
      "press SceneLink.Open\nscene\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("scene")["scene"], "MoonsAll");
  EXPECT_EQ(r.last("events")["events"], (Json::array({{{"e", "load"}, {"scene", "MoonsAll"}},
                                                      {{"e", "loaded"}, {"scene", "MoonsAll"}}})))
      << "the menu's ad manager is there, and still no ad call";
}

TEST(SceneLink, ANameTheContentLacksOrNoNameLeavesTheSceneAsItIs) {
  const auto r = drive(
      "fixture SceneLink\nfield SceneLink.scene NoSuchScene\npress SceneLink.Open\nevents\n"
      "field SceneLink.scene \"\"\npress SceneLink.Open\nevents\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ofKind(r.printed("events")[0]["events"], "load-failed"),
            (std::vector<Json>{{{"e", "load-failed"}, {"scene", "NoSuchScene"}}}));
  const auto faults = ofKind(r.printed("events")[1]["events"], "fault");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0]["in"], "SceneLink.Open");
  EXPECT_EQ(r.last("scene")["scene"], "fixture");
}

}  // namespace
