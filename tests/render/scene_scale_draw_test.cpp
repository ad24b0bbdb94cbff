// A scene drawn at less than the screen's resolution: the same bodies in the same places, laid
// under an interface drawn at the full resolution, and no GL object made by a change of scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "gl_context.hpp"
#include "render_support.hpp"

namespace {

using render_test::Pixels;
using render_test::TestRenderer;
using render_test::TestWorld;

constexpr const char* kSun = R"({"name": "cam", "position": [0, 0, -10],
    "camera": {"main": true, "fov": 60}},
    {"name": "Sun", "scale": 4, "model": {"mesh": "sphere", "material": "sun"}})";

struct Scaled {
  TestRenderer r{ORRERY_CONTENT_DIR};
  TestWorld world{kSun};
  Scaled() { r->prepare(*world); }
  // The Sun with a panel over its left half, the scene drawn at `scale`.
  Pixels frame(float scale, bool multisampled = true) {
    r->setSceneScale(scale, multisampled);
    r->beginFrame(1280, 720);
    r->drawScene(*world);
    r->panel({200, 160, 441, 400}, 0, render::hex(0x203060), render::hex(0x203060), 0.0f, 0.0f);
    r->endFrame();
    Pixels p;
    p.rgba = r->readPixels(p.width, p.height);
    return p;
  }
};

TEST(SceneScale, DrawsTheSameSceneUnderAnInterfaceAtTheFullResolution) {
  RENDER_TEST_NEEDS_GL();
  Scaled s;
  const Pixels full = s.frame(1.0f);
  for (const auto& [scale, samples] : {std::pair{0.8f, true}, {0.5f, true}, {0.5f, false}}) {
    const Pixels p = s.frame(scale, samples);
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    // The Sun's disc, its glow and the sky where they were: along rows across the disc, the
    // limb and the sky, the two pictures differ by a few levels at most.
    EXPECT_GT(p.meanLuma(700, 360, 4), 180.0f) << scale;
    for (const int y : {200, 360, 470, 650}) {
      float differ = 0.0f;
      for (int x = 642; x < 1280; ++x) differ += std::abs(p.luma(x, y) - full.luma(x, y));
      EXPECT_LT(differ / 638.0f, 4.0f) << "row " << y << " at " << scale;
    }
    // The panel's edge is as sharp as ever: its last column is the panel's, the next the Sun's.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(p.at(640, 360)[k], full.at(640, 360)[k]) << scale;
      EXPECT_EQ(p.at(300, 360)[k], full.at(300, 360)[k]) << scale;
    }
    EXPECT_GT(p.luma(642, 360), 180.0f) << scale;
  }
}

TEST(SceneScale, ChangesOfScaleMakeNoGlObject) {
  RENDER_TEST_NEEDS_GL();
  Scaled s;
  (void)s.frame(1.0f);
  const auto made = s.r->stats().glObjects;
  for (const float scale : {0.8f, 0.64f, 0.5f, 0.64f, 1.0f, 0.5f}) (void)s.frame(scale);
  (void)s.frame(0.5f, false);
  (void)s.frame(0.64f, false);
  (void)s.frame(0.64f, true);
  (void)s.frame(0.5f, true);
  EXPECT_EQ(s.r->stats().glObjects, made);
  EXPECT_FLOAT_EQ(s.r->stats().sceneScale, 0.5f);
}

}  // namespace
