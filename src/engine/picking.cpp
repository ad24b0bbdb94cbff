#include "engine/picking.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace engine {

namespace {
constexpr float kMiss = -1.0f;

float sphereHit(const Object& o, const Collider& c, const Ray& ray) {
  const Vec3 scale = glm::abs(worldScale(o));
  const float radius = c.radius * std::max({scale.x, scale.y, scale.z});
  const Vec3 center = worldPosition(o) + worldRotation(o) * (worldScale(o) * c.center);
  const Vec3 m = ray.origin - center;
  const float b = glm::dot(m, ray.direction);
  const float outside = glm::dot(m, m) - radius * radius;
  if (outside <= 0.0f) return kMiss;  // starts inside
  if (b > 0.0f) return kMiss;         // points away
  const float discriminant = b * b - outside;
  if (discriminant < 0.0f) return kMiss;
  return -b - std::sqrt(discriminant);
}

// In the object's own frame, where the box is aligned with the axes. The ray is carried over
// without normalising its direction, so distances along it stay world distances.
float boxHit(const Object& o, const Collider& c, const Ray& ray) {
  const Quat toOwn = glm::conjugate(worldRotation(o));
  const Vec3 scale = worldScale(o);
  const Vec3 origin = (toOwn * (ray.origin - worldPosition(o))) / scale - c.center;
  const Vec3 direction = (toOwn * ray.direction) / scale;
  const Vec3 half = glm::abs(c.size) * 0.5f;
  float enter = -INFINITY;
  float leave = INFINITY;
  for (int i = 0; i < 3; ++i) {
    if (direction[i] == 0.0f) {
      if (std::abs(origin[i]) > half[i]) return kMiss;
      continue;
    }
    float t0 = (-half[i] - origin[i]) / direction[i];
    float t1 = (half[i] - origin[i]) / direction[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter > leave || enter <= 0.0f) return kMiss;  // misses, or starts inside or beyond
  return enter;
}

void pickBelow(Object& o, const Ray& ray, Object*& best, float& nearest) {
  if (!o.active()) return;
  if (o.collider) {
    const float t = hitDistance(o, ray);
    if (t >= 0.0f && t < nearest) {
      nearest = t;
      best = &o;
    }
  }
  for (const auto& child : o.children()) pickBelow(*child, ray, best, nearest);
}
}  // namespace

float hitDistance(const Object& o, const Ray& ray) {
  if (!o.collider) return kMiss;
  const Collider& c = *o.collider;
  return c.shape == Collider::Shape::Sphere ? sphereHit(o, c, ray) : boxHit(o, c, ray);
}

Object* pickAlong(const World& world, const Ray& ray) {
  Object* best = nullptr;
  float nearest = INFINITY;
  for (const auto& root : world.roots()) pickBelow(*root, ray, best, nearest);
  return best;
}

Object* pickAt(const World& world, glm::vec2 pixel) {
  const Object* camera = world.mainCamera();
  if (!camera) return nullptr;
  return pickAlong(world, screenRay(*camera, pixel, world.screenSize()));
}

}  // namespace engine
