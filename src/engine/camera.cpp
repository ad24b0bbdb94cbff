#include "engine/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/fault.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace engine {

namespace {
// A point this close to the camera's plane is projected as if it stood this far from it, so
// the perspective divide stays finite.
constexpr float kMinDepth = 1e-6f;
// Projected points are kept within this many pixels of the origin: far off any screen, finite.
constexpr float kMaxPixels = 1e9f;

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
  const Camera& c = *camera.camera;
  const Vec3 local = glm::conjugate(worldRotation(camera)) * (world - worldPosition(camera));
  const float halfHeight = screen.y * 0.5f;
  float pixelsPerUnit = 0.0f;
  if (c.orthographic) {
    pixelsPerUnit = halfHeight / viewHalfHeight(c);
  } else {
    const float depth = std::abs(local.z) < kMinDepth ? std::copysign(kMinDepth, local.z) : local.z;
    pixelsPerUnit = halfHeight / (depth * tanHalfFov(c));
  }
  const float x = std::clamp(screen.x * 0.5f + local.x * pixelsPerUnit, -kMaxPixels, kMaxPixels);
  const float y = std::clamp(halfHeight + local.y * pixelsPerUnit, -kMaxPixels, kMaxPixels);
  return Vec3(x, y, local.z);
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
