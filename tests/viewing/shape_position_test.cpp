// A model and a camera placed for the screen's shape: on a tall screen narrower than the shape
// the portrait placement was laid out for, the model shrinks towards its place and the camera
// steps back along its line from the origin, by the same factor, so that the width the
// placement showed stays in view; wider screens and landscape ones keep the placement as given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/drive.hpp"

namespace {

using testing_support::drive;

constexpr const char* kScene = R"({"objects": [
  {"name": "Eye", "camera": {"main": true, "fov": 32}, "behaviours": [{"class": "ShapePosition",
    "fields": {"landscape": [0, 8, -10], "portrait": [0, 12, -16], "portraitAspect": 0.5625,
               "compactShrink": 0.85}}]},
  {"name": "Grid", "model": {"mesh": "sphere", "material": "moon"}, "behaviours": [
    {"class": "ShapePosition", "fields": {"landscape": [0, 0.15, 0], "portrait": [0, -0.6, 0],
      "landscapeScale": 1.45, "portraitScale": 1, "portraitAspect": 0.5625}}],
   "children": [{"name": "Edge", "position": [2, 0, 0]}]}
]})";

struct Case {
  const char* name;
  const char* screen;  // the drive command
  float shrink;        // of the grid (the camera's: the same, but for the compact shrink)
  float cameraShrink;
  bool portrait;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"DesktopUpright", "screen 720 1280", 1.0f, 1.0f, true},
    {"DesktopWide", "screen 1280 720", 1.0f, 1.0f, false},
    {"UprightButWider", "screen 1000 1280", 1.0f, 1.0f, true},
    {"PhoneAtItsPixelRatio", "screen 1170 2532 3", (1170.0f / 2532.0f) / 0.5625f,
     (1170.0f / 2532.0f) / 0.5625f, true},
    // As narrow as the desktop's upright window, but a phone, whose interface takes more room.
    {"SmallPhone", "screen 360 640", 1.0f, 0.85f, true},
    {"PhoneHeldSideways", "screen 844 390", 1.0f, 1.0f, false},
};

class ShapePositionCase : public ::testing::TestWithParam<Case> {};

TEST_P(ShapePositionCase, KeepsThePortraitWidthInView) {
  const Case& c = GetParam();
  testing_support::TempDir content;
  std::filesystem::create_directories(content.path() + "/scenes");
  content.write("scenes/Screen.json", kScene);
  testing_support::DriveOptions options;
  options.content = content.path();
  const auto r = drive(std::string(c.screen) +
                           "\nstart Screen\nframe\ntransform /Grid\n"
                           "transform /Eye\ntransform /Grid/Edge\n",
                       options);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto& all = r.printed("transform");
  ASSERT_EQ(all.size(), 3u);
  const auto& grid = all[0]["position"];
  const auto& eye = all[1]["position"];
  const float edge = all[2]["position"][0].get<float>();
  if (c.portrait) {
    EXPECT_NEAR(grid[1].get<float>(), -0.6f, 1e-4f) << "the model stays where it was put";
    EXPECT_NEAR(edge, 2.0f * c.shrink, 1e-4f) << "and shrinks there";
    EXPECT_NEAR(eye[1].get<float>(), 12.0f / c.cameraShrink, 1e-3f);
    EXPECT_NEAR(eye[2].get<float>(), -16.0f / c.cameraShrink, 1e-3f);
  } else {
    EXPECT_NEAR(grid[1].get<float>(), 0.15f, 1e-4f);
    EXPECT_NEAR(edge, 2.0f * 1.45f, 1e-4f);
    EXPECT_NEAR(eye[1].get<float>(), 8.0f, 1e-4f);
  }
  EXPECT_TRUE(testing_support::ofKind(r.events(), "fault").empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, ShapePositionCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
