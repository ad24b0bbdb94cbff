#include "engine/transform.hpp"

#include <cmath>

#include "engine/object.hpp"

namespace engine {

namespace {
// Below this a cross product is taken as parallel vectors (|a x b| = sin of their angle).
constexpr float kParallel = 1e-12f;

// A world point in the frame that `space`'s children are placed in (the world for none).
Vec3 intoFrameOf(const Object* space, Vec3 p) {
  if (!space) return p;
  const Vec3 q = intoFrameOf(space->parent(), p);
  const Transform& t = space->transform;
  return (glm::conjugate(t.rotation) * (q - t.position)) / t.scale;
}

Quat parentRotation(const Object& o) {
  return o.parent() ? worldRotation(*o.parent()) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
}  // namespace

Quat turnBy(Vec3 axis, float radians) {
  return glm::angleAxis(radians, axis);
}

Vec3 worldPosition(const Object& o) {
  Vec3 p = o.transform.position;
  for (const Object* a = o.parent(); a; a = a->parent()) {
    p = a->transform.position + a->transform.rotation * (a->transform.scale * p);
  }
  return p;
}

Quat worldRotation(const Object& o) {
  Quat q = o.transform.rotation;
  for (const Object* a = o.parent(); a; a = a->parent()) q = a->transform.rotation * q;
  return q;
}

Vec3 worldScale(const Object& o) {
  Vec3 s = o.transform.scale;
  for (const Object* a = o.parent(); a; a = a->parent()) s *= a->transform.scale;
  return s;
}

void setWorldPosition(Object& o, Vec3 position) {
  o.transform.position = intoFrameOf(o.parent(), position);
}

void setWorldRotation(Object& o, Quat rotation) {
  o.transform.rotation =
      glm::normalize(o.parent() ? glm::conjugate(parentRotation(o)) * rotation : rotation);
}

Vec3 ownAxis(const Object& o, Vec3 localAxis) {
  return worldRotation(o) * localAxis;
}

void turnAboutWorldAxis(Object& o, Vec3 axis, float radians) {
  if (!o.parent()) {
    o.transform.rotation = glm::normalize(turnBy(axis, radians) * o.transform.rotation);
    return;
  }
  setWorldRotation(o, turnBy(axis, radians) * worldRotation(o));
}

void turnAboutOwnAxis(Object& o, Vec3 localAxis, float degrees) {
  o.transform.rotation =
      glm::normalize(o.transform.rotation * turnBy(localAxis, glm::radians(degrees)));
}

void moveAlongOwnAxis(Object& o, Vec3 localAxis, float distance) {
  setWorldPosition(o, worldPosition(o) + ownAxis(o, localAxis) * distance);
}

void faceWorldPoint(Object& o, Vec3 point) {
  const Vec3 toPoint = point - worldPosition(o);
  const float length2 = glm::dot(toPoint, toPoint);
  if (!(length2 > 0.0f) || !std::isfinite(length2)) return;  // nowhere to face
  const Vec3 forward = toPoint / std::sqrt(length2);
  Vec3 right = glm::cross(kWorldUp, forward);
  float right2 = glm::dot(right, right);
  if (right2 < kParallel) {
    // Straight up or down: world up gives no right axis, so keep the object's own.
    right = ownRight(o);
    right -= forward * glm::dot(right, forward);
    right2 = glm::dot(right, right);
    if (right2 < kParallel) {
      right = kWorldRight;
      right2 = 1.0f;
    }
  }
  right /= std::sqrt(right2);
  const Vec3 up = glm::cross(forward, right);
  setWorldRotation(o, glm::quat_cast(glm::mat3(right, up, forward)));
}

}  // namespace engine
