#include "engine/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/fault.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/view.hpp"
#include "engine/world.hpp"

namespace engine {

namespace {
// Every label projects through the same camera in a frame: the tangent is kept for the last
// field of view asked for.
float tanHalfFov(const Camera& c) {
  thread_local float fov = NAN;
  thread_local float tangent = 0.0f;
  const float f = viewFov(c);
  if (f != fov) {
    fov = f;
    tangent = std::tan(glm::radians(f) * 0.5f);
  }
  return tangent;
}
}  // namespace

namespace detail {
View viewOf(const Object& camera, const glm::vec2& screen) {
  const Camera& c = *camera.camera;
  View v;
  v.inverse = glm::conjugate(worldRotation(camera));
  v.position = worldPosition(camera);
  v.orthographic = c.orthographic;
  v.halfWidth = screen.x * 0.5f;
  v.halfHeight = screen.y * 0.5f;
  v.pixelsPerUnit = c.orthographic ? v.halfHeight / viewHalfHeight(c) : 0.0f;
  v.tangent = c.orthographic ? 0.0f : tanHalfFov(c);
  return v;
}
}  // namespace detail

Object& requireMainCamera(const World& world) {
  Object* camera = world.mainCamera();
  if (!camera) throw Fault("the scene has no main camera");
  return *camera;
}

float viewHalfHeight(const Camera& camera) {
  return camera.size >= kMinOrthographicSize ? camera.size : kMinOrthographicSize;
}

float viewFov(const Camera& camera) {
  if (!(camera.fov >= kMinFov)) return kMinFov;
  return std::min(camera.fov, kMaxFov);
}

Vec3 worldToScreen(const Object& camera, const Vec3& world, const glm::vec2& screen) {
  const detail::View v = detail::viewOf(camera, screen);
  Vec3 seen;
  if (v.orthographic) {
    detail::project<true>(v, world.x, world.y, world.z, seen.x, seen.y, seen.z);
  } else {
    detail::project<false>(v, world.x, world.y, world.z, seen.x, seen.y, seen.z);
  }
  return seen;
}

Ray screenRay(const Object& camera, glm::vec2 pixel, glm::vec2 screen) {
  const Camera& c = *camera.camera;
  const Quat rotation = worldRotation(camera);
  const float halfHeight = screen.y * 0.5f;
  // The point in units of the view's half height from its centre.
  const float sx = (pixel.x - screen.x * 0.5f) / halfHeight;
  const float sy = (pixel.y - halfHeight) / halfHeight;
  Ray ray;
  if (c.orthographic) {
    const float h = viewHalfHeight(c);
    ray.origin = worldPosition(camera) + rotation * Vec3(sx * h, sy * h, c.nearClip);
    ray.direction = rotation * kWorldForward;
  } else {
    const float t = tanHalfFov(c);
    const Vec3 throughNear = Vec3(sx * t, sy * t, 1.0f);
    ray.origin = worldPosition(camera) + rotation * (throughNear * c.nearClip);
    ray.direction = glm::normalize(rotation * throughNear);
  }
  return ray;
}

}  // namespace engine
