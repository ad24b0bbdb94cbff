#include "engine/transform.hpp"

#include <cmath>

#include "engine/facing.hpp"
#include "engine/object.hpp"

namespace engine {

namespace {
// A world point in the frame that `space`'s children are placed in (the world for none).
Vec3 intoFrameOf(const Object* space, Vec3 p) {
  if (!space) return p;
  const Vec3 q = intoFrameOf(space->parent(), p);
  const Transform& t = space->transform;
  return (glm::conjugate(t.rotation) * (q - t.position)) / t.scale;
}

// The rotation whose own axes are the given orthonormal world directions. The root's half
// and its reciprocal are taken side by side, so neither waits on the other.
[[gnu::always_inline]] inline Quat fromAxes(Vec3 right, Vec3 up, Vec3 forward) {
  const float trace = right.x + up.y + forward.z;
  if (trace > 0.0f) {
    const float r = std::sqrt(trace + 1.0f);
    const float s = 0.5f / r;
    return Quat(0.5f * r, (up.z - forward.y) * s, (forward.x - right.z) * s, (right.y - up.x) * s);
  }
  if (right.x > up.y && right.x > forward.z) {
    const float r = std::sqrt(1.0f + right.x - up.y - forward.z);
    const float s = 0.5f / r;
    return Quat((up.z - forward.y) * s, 0.5f * r, (up.x + right.y) * s, (forward.x + right.z) * s);
  }
  if (up.y > forward.z) {
    const float r = std::sqrt(1.0f + up.y - right.x - forward.z);
    const float s = 0.5f / r;
    return Quat((forward.x - right.z) * s, (up.x + right.y) * s, 0.5f * r, (forward.y + up.z) * s);
  }
  const float r = std::sqrt(1.0f + forward.z - right.x - up.y);
  const float s = 0.5f / r;
  return Quat((right.y - up.x) * s, (forward.x + right.z) * s, (forward.y + up.z) * s, 0.5f * r);
}

[[gnu::always_inline]] inline void putWorldRotation(Object& o, Quat rotation) {
  o.transform.rotation =
      detail::unit(o.parent() ? glm::conjugate(worldRotation(*o.parent())) * rotation : rotation);
}
}  // namespace

Vec3 worldScale(const Object& o) {
  Vec3 s = o.transform.scale;
  for (const Object* a = o.parent(); a; a = a->parent()) s *= a->transform.scale;
  return s;
}

void setWorldPosition(Object& o, Vec3 position) {
  o.transform.position = intoFrameOf(o.parent(), position);
}

void setWorldRotation(Object& o, Quat rotation) {
  putWorldRotation(o, rotation);
}

void moveAlongOwnAxis(Object& o, Vec3 localAxis, float distance) {
  setWorldPosition(o, worldPosition(o) + ownAxis(o, localAxis) * distance);
}

namespace detail {
void faceFrom(Object& o, const Vec3& from, const Vec3& point) {
  const Vec3 t = point - from;
  Quat q;
  int usual = 0;
  usualFacing(t.x, t.y, t.z, q.w, q.x, q.y, q.z, usual);
  if (usual) {
    putWorldRotation(o, q);
    return;
  }
  const float length2 = (t.x * t.x + t.z * t.z) + t.y * t.y;
  if (!(length2 > 0.0f) || !std::isfinite(length2)) return;  // nowhere to face
  // Straight up or down: world up gives no right axis, so keep the object's own.
  const Vec3 forward = t * (1.0f / std::sqrt(length2));
  Vec3 right = ownRight(o);
  right -= forward * glm::dot(right, forward);
  const float right2 = glm::dot(right, right);
  right = right2 < kParallel ? kWorldRight : right * (1.0f / std::sqrt(right2));
  const Vec3 up = glm::cross(forward, right);
  putWorldRotation(o, fromAxes(right, up, forward));
}
}  // namespace detail

void faceWorldPoint(Object& o, const Vec3& point) {
  detail::faceFrom(o, worldPosition(o), point);
}

}  // namespace engine
