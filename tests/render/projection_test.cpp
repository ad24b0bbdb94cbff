// A world point the renderer draws lands on the pixel where the engine's projection puts it, so
// that the name labels the engine places stand over their bodies in every kind of view.
#include <gtest/gtest.h>

#include "engine/camera.hpp"
#include "gl_context.hpp"
#include "render_support.hpp"

namespace {

using render_test::Pixels;
using render_test::TestRenderer;
using render_test::TestWorld;

struct ProjectionCase {
  const char* name;
  const char* camera;  // the camera object's keys
  float x, y, z;       // the marker's world position
  int width, height;
};

const ProjectionCase kCases[] = {
    {"Ahead", R"("position": [0, 0, -10], "camera": {"main": true, "fov": 60})", 1.5f, 2.0f, 0.0f,
     1280, 720},
    {"FarOffCentre", R"("position": [0, 0, -10], "camera": {"main": true, "fov": 60})", -7.5f,
     -3.5f, 2.0f, 1280, 720},
    {"Portrait", R"("position": [0, 0, -10], "camera": {"main": true, "fov": 60})", 1.0f, -4.0f,
     0.0f, 720, 1280},
    {"NarrowField", R"("position": [0, 1, -30], "camera": {"main": true, "fov": 20})", 2.0f, 2.5f,
     0.0f, 1280, 720},
    // Turned to face world right, then pitched down a little and rolled.
    {"TurnedCamera",
     R"("position": [-10, 2, 1], "rotation": [0.1, 0.68, -0.12, 0.715],
        "camera": {"main": true, "fov": 50})",
     0.5f, 0.3f, 2.0f, 1280, 720},
    {"Orthographic", R"("position": [0, 0, -10], "camera": {"main": true, "orthographic": true,
        "size": 5})",
     3.0f, -2.0f, 5.0f, 1280, 720},
    {"OrthographicPortrait", R"("position": [2, 0, -10], "camera": {"main": true,
        "orthographic": true, "size": 3})",
     3.0f, 1.0f, 0.0f, 720, 1280},
    // A size below the bound is drawn at the bound, as the engine projects it.
    {"OrthographicBelowTheBound", R"("position": [0, 0, -10], "camera": {"main": true,
        "orthographic": true, "size": -2})",
     0.004f, 0.002f, 0.0f, 1280, 720},
};

class Projection : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(Projection, AWorldPointLandsWhereTheEngineProjectsIt) {
  RENDER_TEST_NEEDS_GL();
  const ProjectionCase& c = GetParam();
  const auto content = render_test::freshFolder("projection");
  render_test::writeFile(content / "materials.json",
                         R"({"marker": {"color": "#FF0000", "emissive": 4}})");
  // Small enough that its outline's centre is its centre's image to a tenth of a pixel.
  const bool tiny = std::string(c.name) == "OrthographicBelowTheBound";
  TestWorld world(std::string(R"({"name": "cam", )") + c.camera + R"(},
    {"name": "marker", "position": [)" +
                  std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z) +
                  R"(], "scale": )" + (tiny ? "0.0005" : "0.12") +
                  R"(, "model": {"mesh": "sphere", "material": "marker"}})");
  TestRenderer r(content);
  r->prepare(*world);
  const Pixels p = r.frame(*world, c.width, c.height);

  const glm::vec2 screen(static_cast<float>(c.width), static_cast<float>(c.height));
  const engine::Vec3 seen =
      engine::worldToScreen(*world->mainCamera(), engine::Vec3(c.x, c.y, c.z), screen);
  ASSERT_GT(seen.x, 20.0f);
  ASSERT_LT(seen.x, screen.x - 20.0f);
  ASSERT_GT(seen.y, 20.0f);
  ASSERT_LT(seen.y, screen.y - 20.0f);
  // The red pixels' centre (no star is red), each pixel standing for its centre.
  double sx = 0, sy = 0, sw = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* px = p.at(x, y);
      const float l = static_cast<float>(px[0]) - std::max(px[1], px[2]);
      if (l < 40.0f) continue;
      sx += (x + 0.5) * l;
      sy += (y + 0.5) * l;
      sw += l;
    }
  }
  ASSERT_GT(sw, 0.0) << "the marker was not drawn";
  EXPECT_NEAR(sx / sw, seen.x, 0.75);
  EXPECT_NEAR(sy / sw, seen.y, 0.75);
}

INSTANTIATE_TEST_SUITE_P(Views, Projection, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
