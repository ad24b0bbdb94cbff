#include "viewing/clamped_pinch_zoom.hpp"

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<ClampedPinchZoom>();
}

void ClampedPinchZoom::update() {
  const engine::Input& in = world().input();
  if (in.touches.size() != 2) return;
  const engine::Touch& t0 = in.touches[0];
  const engine::Touch& t1 = in.touches[1];
  const glm::vec2 before0 = t0.position - t0.delta;
  const glm::vec2 before1 = t1.position - t1.delta;
  const float p = glm::length(before0 - before1);
  const float q = glm::length(t0.position - t1.position);
  const float m = p - q;
  const float dt = world().deltaTime();
  engine::Camera& camera = *engine::requireMainCamera(world()).camera;
  if (camera.orthographic) {
    camera.size = camera.size + m * orthoZoomSpeed * dt;
    camera.size = std::max(camera.size, 0.5f);
    camera.size = std::min(camera.size, 14.5f);
  } else {
    camera.fov = camera.fov + m * perspectiveZoomSpeed * dt;
    camera.fov = std::clamp(camera.fov, 10.0f, 150.0f);
  }
}

void ClampedPinchZoom::drag() {
  rotSpeed = 20.0f;
  dragTurn(*this, rotSpeed, rotX, rotY);
}

}  // namespace orrery
