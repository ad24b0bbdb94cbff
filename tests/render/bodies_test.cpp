// What a reader must see of the bodies: the Sun bright with a glow past its disc, the
// backdrop through the Cassini division, the planet's shadow across its rings, a comet's tail
// away from the Sun, the layers of a cut-away body, and a map of the build on its body.
#include <gtest/gtest.h>

#include <cmath>

#include "gl_context.hpp"
#include "render_support.hpp"

namespace {

using render_test::Pixels;
using render_test::TestRenderer;
using render_test::TestWorld;

constexpr const char* kCamera =
    R"({"name": "cam", "position": [0, 0, -10], "camera": {"main": true, "fov": 60}})";
// Pixels per world unit at 10 units in front of that camera, 360 pixels being half of 720.
const float kPerUnit = 360.0f / (10.0f * std::tan(3.14159265f / 6.0f));

// The luma of the backdrop where nothing is drawn, from a world without bodies.
Pixels backdrop(TestRenderer& r) {
  TestWorld empty(kCamera);
  r->prepare(*empty);
  return r.frame(*empty, 1280, 720);
}

TEST(Sun, IsBrightWithAGlowBeyondItsDisc) {
  RENDER_TEST_NEEDS_GL();
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "Sun", "scale": 4, "model": {"mesh": "sphere", "material": "sun"}})");
  TestRenderer r(ORRERY_CONTENT_DIR);
  const Pixels sky = backdrop(r);
  r->prepare(*world);
  const Pixels p = r.frame(*world, 1280, 720);
  const float radius = 2.0f * kPerUnit;  // ~125 px
  EXPECT_GT(p.meanLuma(640, 360, 4), 200.0f) << "the Sun's disc is not bright";
  // Just outside the limb and farther out the glow lightens the sky, fading outwards.
  const int near = static_cast<int>(640 + radius * 1.15f),
            far = static_cast<int>(640 + radius * 1.8f);
  const float nearGlow = p.meanLuma(near, 360, 2) - sky.meanLuma(near, 360, 2);
  const float farGlow = p.meanLuma(far, 360, 2) - sky.meanLuma(far, 360, 2);
  EXPECT_GT(nearGlow, 40.0f);
  EXPECT_GT(farGlow, 5.0f);
  EXPECT_GT(nearGlow, farGlow);
  EXPECT_LT(p.meanLuma(near, 360, 2), p.meanLuma(640, 360, 4));
  // The limb is darker than the middle of the disc.
  EXPECT_LT(p.meanLuma(static_cast<int>(640 + radius * 0.93f), 360, 1),
            p.meanLuma(640, 360, 4) - 8.0f);
}

// A reading panel lets almost nothing of what lies under it through: the bodies are not shaded
// under it, and nowhere else.
TEST(Sun, AReadingPanelOverItHidesOnlyWhatLiesUnderIt) {
  RENDER_TEST_NEEDS_GL();
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "Sun", "scale": 4, "model": {"mesh": "sphere", "material": "sun"}})");
  TestRenderer r(ORRERY_CONTENT_DIR);
  const auto frame = [&](engine::World& w) {
    r->prepare(w);
    r->beginFrame(1280, 720);
    r->drawScene(w);
    r->panel({400, 200, 240, 320}, 16, render::hex(0x0E1430, 0.96f), render::hex(0xFFFFFF, 0.12f),
             1.0f, 22.0f);
    r->endFrame();
    Pixels p;
    p.rgba = r->readPixels(p.width, p.height);
    return p;
  };
  TestWorld empty(kCamera);
  const Pixels sky = frame(*empty);
  const Pixels p = frame(*world);
  // Right of the panel, and just left of its right edge past the rounded corner's band, the
  // Sun is as bright as ever; under the panel's middle the panel lies as over the sky.
  EXPECT_GT(p.meanLuma(680, 360, 4), 200.0f);
  EXPECT_GT(p.meanLuma(645, 250, 2), 100.0f) << "the Sun beside the panel's corner";
  EXPECT_NEAR(p.meanLuma(560, 360, 4), sky.meanLuma(560, 360, 4), 12.0f);
  EXPECT_LT(p.meanLuma(560, 360, 4), 60.0f);
}

// Saturn's rings seen from straight above (the ring's plane turned to face the camera).
constexpr const char* kRingFacing = R"("rotation": [-0.7071068, 0, 0, 0.7071068])";

TEST(Rings, TheBackdropShowsThroughTheCassiniDivision) {
  RENDER_TEST_NEEDS_GL();
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "sun", "position": [0, 0, -100], "light": {"kind": "point"}},
    {"name": "rings", "scale": 4, )" +
                  kRingFacing + R"(, "model": {"mesh": "ring", "material": "saturn-rings"}})");
  TestRenderer r(ORRERY_CONTENT_DIR);
  const Pixels sky = backdrop(r);
  r->prepare(*world);
  const Pixels p = r.frame(*world, 1280, 720);
  // One body radius is 0.5 x 4 = 2 world units; the B ring at 1.75, the division at 1.99.
  const auto at = [&](float bodyRadii) {
    return static_cast<int>(640 + bodyRadii * 2.0f * kPerUnit);
  };
  const float ringB = p.meanLuma(at(1.75f), 360, 1), division = p.meanLuma(at(1.99f), 360, 0);
  const float skyB = sky.meanLuma(at(1.75f), 360, 1), skyDivision = sky.meanLuma(at(1.99f), 360, 0);
  EXPECT_GT(ringB, skyB + 60.0f) << "the B ring is not drawn";
  EXPECT_NEAR(division, skyDivision, 14.0f) << "the Cassini division hides the backdrop";
  EXPECT_GT(p.meanLuma(at(2.1f), 360, 1), skyB + 30.0f) << "the A ring is not drawn";
}

TEST(Rings, ThePlanetShadesItsRingsOnTheFarSideFromTheSun) {
  RENDER_TEST_NEEDS_GL();
  // The light comes from the right along the ring's plane, tilted a little towards the camera
  // so that the face we see is lit: the ring left of the planet lies in its shadow.
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "sun", "position": [300, 0, -40], "light": {"kind": "point"}},
    {"name": "saturn", "scale": 2, )" +
                  kRingFacing + R"(, "model": {"mesh": "ringed-sphere", "material": "saturn"}})");
  TestRenderer r(ORRERY_CONTENT_DIR);
  r->prepare(*world);
  const Pixels p = r.frame(*world, 1280, 720);
  const int offset = static_cast<int>(1.75f * 1.0f * kPerUnit);
  const float lit = p.meanLuma(640 + offset, 360, 1), shaded = p.meanLuma(640 - offset, 360, 1);
  EXPECT_GT(lit, shaded + 25.0f) << "lit " << lit << ", in the shadow " << shaded;
}

TEST(Comet, ItsTailPointsAwayFromTheSun) {
  RENDER_TEST_NEEDS_GL();
  for (const float side : {-1.0f, 1.0f}) {
    TestWorld world(std::string(kCamera) + R"(,
      {"name": "sun", "position": [)" +
                    std::to_string(side * 500.0f) +
                    R"(, 0, 0], "light": {"kind": "point"}},
      {"name": "comet", "scale": 0.6, "model": {"mesh": "comet", "material": "comet-nucleus"}})");
    TestRenderer r(ORRERY_CONTENT_DIR);
    r->prepare(*world);
    const Pixels p = r.frame(*world, 1280, 720);
    const float reach = std::floor(1.5f * kPerUnit);
    const float sunward = p.meanLuma(static_cast<int>(640 + side * reach), 360, 6);
    const float away = p.meanLuma(static_cast<int>(640 - side * reach), 360, 6);
    EXPECT_GT(away, sunward + 10.0f)
        << "sun at x " << side << ": away " << away << ", sunward " << sunward;
  }
}

TEST(Cutaway, ShowsEachLayerInItsOwnColourOnTheCut) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("cutaway");
  render_test::writeFile(content / "materials.json", R"({"inside": {"color": "#3050A0",
    "layers": [{"name": "core", "radius": 0.3, "color": "#FFFF00"},
               {"name": "mantle", "radius": 0.7, "color": "#FF0000"},
               {"name": "crust", "radius": 1.0, "color": "#00FF00"}]}})");
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "ball", "scale": 6, "model": {"mesh": "cutaway-sphere", "material": "inside"}})");
  TestRenderer r(content);
  r->prepare(*world);
  const Pixels p = r.frame(*world, 1280, 720);
  // The wedge faces the camera; its right face runs from the axis outwards at 45 degrees, so a
  // point at fraction f of the radius on it is seen f x 0.707 of the radius right of the axis.
  const float radius = 3.0f * kPerUnit;
  const auto colourAt = [&](float f) {
    return p.at(static_cast<int>(640 + f * 0.707f * radius), 360);
  };
  const std::uint8_t* core = colourAt(0.15f);
  const std::uint8_t* mantle = colourAt(0.5f);
  const std::uint8_t* crust = colourAt(0.85f);
  EXPECT_GT(core[0], 100);
  EXPECT_GT(core[1], 100);
  EXPECT_LT(core[2], 60);
  EXPECT_GT(mantle[0], 100);
  EXPECT_LT(mantle[1], 60);
  EXPECT_GT(crust[1], 100);
  EXPECT_LT(crust[0], 60);
  // Past the cut the body's own surface.
  const std::uint8_t* surface = p.at(static_cast<int>(640 + radius * 0.9f), 360);
  EXPECT_GT(surface[2], surface[0]);
}

TEST(Maps, AMapOfTheBuildIsDrawnOnItsBodyAndAMissingOneFallsBackOnce) {
  RENDER_TEST_NEEDS_GL();
  const auto content = render_test::freshFolder("maps-content");
  const auto assets = render_test::freshFolder("maps-assets");
  render_test::writeMap(assets / "maps" / "greenland.png", 64, 32, 0x20C040);
  render_test::writeFile(content / "materials.json", R"({
    "green": {"color": "#FF0000", "map": "greenland"},
    "lost": {"color": "#2040FF", "map": "nowhere", "night": "nowhere-night"}})");
  TestWorld world(std::string(kCamera) + R"(,
    {"name": "a", "position": [-3, 0, 0], "scale": 3, "model": {"mesh": "sphere", "material": "green"}},
    {"name": "b", "position": [3, 0, 0], "scale": 3, "model": {"mesh": "sphere", "material": "lost"}},
    {"name": "c", "position": [0, 3, 0], "scale": 1, "model": {"mesh": "sphere", "material": "lost"}})");
  TestRenderer r(content, assets);
  r->prepare(*world);
  r->prepare(*world);
  const Pixels p = r.frame(*world, 1280, 720);
  const std::uint8_t* green = p.at(static_cast<int>(640 - 3 * kPerUnit), 360);
  EXPECT_GT(green[1], green[0] + 40) << "the map's colour, not the base colour";
  const std::uint8_t* lost = p.at(static_cast<int>(640 + 3 * kPerUnit), 360);
  EXPECT_GT(lost[2], lost[0] + 40) << "the base colour stands in for the missing map";
  int warnings = 0;
  for (const std::string& w : r.warnings) {
    if (w.find("nowhere") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 2) << "one warning for each missing map";
}

}  // namespace
