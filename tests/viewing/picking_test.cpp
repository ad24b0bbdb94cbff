// Presses cast from the main camera: the ray through a pixel and back, and which shape it
// lands on (spheres and boxes, turned and scaled; the nearest shown one).
#include <gtest/gtest.h>

#include "engine/picking.hpp"
#include "engine/transform.hpp"
#include "engine_scene.hpp"
#include "viewing_support.hpp"

namespace {

using viewing_test::near;
using viewing_test::placed;

const glm::vec2 kScreen(1280.0f, 720.0f);

engine::Collider box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
  engine::Collider c;
  c.shape = engine::Collider::Shape::Box;
  c.size = size;
  c.center = center;
  return c;
}
engine::Collider sphere(float radius) {
  engine::Collider c;
  c.radius = radius;
  return c;
}

TEST(ScreenRay, ThroughAPixelProjectsBackOntoIt) {
  for (const bool orthographic : {false, true}) {
    viewing_test::EngineScene scene;
    const auto cam = scene.add(
        "camera", placed({1, 2, -8}, engine::turnBy(glm::normalize(glm::vec3(1, 1, 0)), 0.4f)));
    scene.desc(cam).camera = engine::Camera{};
    scene.desc(cam).camera->main = true;
    scene.desc(cam).camera->orthographic = orthographic;
    scene.build();
    const engine::Object& camera = scene.at("/camera");
    for (const glm::vec2 pixel : {glm::vec2(640, 360), glm::vec2(10, 700), glm::vec2(1200, 33)}) {
      const engine::Ray ray = engine::screenRay(camera, pixel, kScreen);
      const glm::vec3 seen =
          engine::worldToScreen(camera, ray.origin + 7.0f * ray.direction, kScreen);
      EXPECT_NEAR(seen.x, pixel.x, 1e-2f) << orthographic;
      EXPECT_NEAR(seen.y, pixel.y, 1e-2f) << orthographic;
      EXPECT_GT(seen.z, 7.0f * 0.5f);
    }
  }
}

engine::Ray alongForward() {
  return engine::Ray{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};
}

TEST(HitDistance, BoxesTurnedOffsetAndScaled) {
  viewing_test::EngineScene scene;
  // A cube of edge 2 five units ahead, turned 45 degrees about up: its edge faces the ray.
  scene.desc(scene.add("turned", placed({0, 0, 5}, engine::turnBy(engine::kWorldUp, 0.7853982f))))
      .collider = box(glm::vec3(2.0f));
  // A box whose shape stands one of its own units ahead of its object, all scaled by 2: it
  // spans 3 to 7 along the ray.
  scene.desc(scene.add("offset", placed({0, 0, 3}, glm::quat(1, 0, 0, 0), glm::vec3(2.0f))))
      .collider = box(glm::vec3(2.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  scene.desc(scene.add("aside", placed({3, 0, 5}))).collider = box(glm::vec3(2.0f));
  scene.desc(scene.add("around", placed({0, 0, 0}))).collider = box(glm::vec3(2.0f));
  scene.build();
  EXPECT_NEAR(engine::hitDistance(scene.at("/turned"), alongForward()), 5.0f - std::sqrt(2.0f),
              1e-5f);
  EXPECT_NEAR(engine::hitDistance(scene.at("/offset"), alongForward()), 3.0f, 1e-5f);
  EXPECT_LT(engine::hitDistance(scene.at("/aside"), alongForward()), 0.0f);
  EXPECT_LT(engine::hitDistance(scene.at("/around"), alongForward()), 0.0f) << "starts inside";
}

TEST(HitDistance, SpheresScaledByTheirLargestScale) {
  viewing_test::EngineScene scene;
  scene.desc(scene.add("big", placed({0, 0, 10}, glm::quat(1, 0, 0, 0), glm::vec3(1, 3, 2))))
      .collider = sphere(1.0f);
  scene.desc(scene.add("behind", placed({0, 0, -10}))).collider = sphere(1.0f);
  scene.build();
  EXPECT_NEAR(engine::hitDistance(scene.at("/big"), alongForward()), 7.0f, 1e-5f);
  EXPECT_LT(engine::hitDistance(scene.at("/behind"), alongForward()), 0.0f);
}

TEST(PickAlong, TheNearestShownShapeUnderAChildsParent) {
  viewing_test::EngineScene scene;
  scene.desc(scene.add("far", placed({0, 0, 20}))).collider = sphere(1.0f);
  const auto group = scene.add("group", placed({0, 0, 5}));
  scene.desc(scene.add("near", placed({0, 0, 2}), group)).collider = box(glm::vec3(1.0f));
  const engine::World& world = scene.build();
  EXPECT_EQ(engine::pickAlong(world, alongForward()), &scene.at("/group/near"));
  scene.at("/group").setActive(false);
  EXPECT_EQ(engine::pickAlong(world, alongForward()), &scene.at("/far"));
}

}  // namespace
