// Light on the bodies: the lit side faces the light, the night side is dark but never black.
#include <gtest/gtest.h>

#include "gl_context.hpp"
#include "render_support.hpp"

namespace {

using render_test::Pixels;
using render_test::TestRenderer;
using render_test::TestWorld;

struct LightCase {
  const char* name;
  const char* light;  // a light object, JSON
  bool litOnLeft;
};

// The light comes from the left in each case: a directional light travelling towards +x (its
// forward turned to world right), or a point light far off to the left.
const LightCase kLights[] = {
    {"Directional",
     R"({"name": "sun", "rotation": [0, 0.7071068, 0, 0.7071068],
         "light": {"kind": "directional", "intensity": 1.2}})",
     true},
    {"Point", R"({"name": "sun", "position": [-200, 0, -5], "light": {"kind": "point"}})", true},
    {"PointOnTheRight", R"({"name": "sun", "position": [200, 0, -5], "light": {"kind": "point"}})",
     false},
};

class Lighting : public ::testing::TestWithParam<LightCase> {};

TEST_P(Lighting, TheSunSideIsBrightAndTheNightSideDarkButNotBlack) {
  RENDER_TEST_NEEDS_GL();
  const LightCase& c = GetParam();
  for (const char* material : {"moon", "earth", "jupiter"}) {
    TestWorld world(
        std::string(R"({"name": "cam", "position": [0, 0, -10], "camera": {"main": true}},
      {"name": "ball", "scale": 4, "model": {"mesh": "sphere", "material": ")") +
        material + R"("}},)" + c.light);
    TestRenderer r(ORRERY_CONTENT_DIR);
    r->prepare(*world);
    const Pixels p = r.frame(*world, 640, 360);
    // The ball (radius 2 at 10 units) stands 2 / (10 tan 30°) of the half height high: 62 px.
    const float left = p.meanLuma(320 - 40, 180, 6), right = p.meanLuma(320 + 40, 180, 6);
    const float lit = c.litOnLeft ? left : right, night = c.litOnLeft ? right : left;
    EXPECT_GT(lit, night + 40.0f) << material << ": lit " << lit << ", night " << night;
    const std::uint8_t* dark = p.at(c.litOnLeft ? 320 + 40 : 320 - 40, 180);
    EXPECT_GT(dark[0] + dark[1] + dark[2], 6) << material << ": the night side is pure black";
  }
}

INSTANTIATE_TEST_SUITE_P(Lights, Lighting, ::testing::ValuesIn(kLights),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
