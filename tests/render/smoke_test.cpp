#include <gtest/gtest.h>

#include "gl_context.hpp"
#include "render_support.hpp"

namespace {

TEST(Smoke, DrawsABackdrop) {
  RENDER_TEST_NEEDS_GL();
  render_test::TestWorld world(R"({"name": "cam", "position": [0,0,-10], "camera": {"main": true}},
    {"name": "ball", "model": {"mesh": "sphere", "material": "earth"}, "scale": 3})");
  render_test::TestRenderer r(ORRERY_CONTENT_DIR);
  r->prepare(*world);
  const auto p = r.frame(*world, 640, 360);
  EXPECT_GT(p.luma(320, 180), 5.0f);
  for (const auto& w : r.warnings) std::printf("warn: %s\n", w.c_str());
}

}  // namespace
