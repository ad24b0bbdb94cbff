#pragma once

#include <cmath>
#include <initializer_list>
#include <span>

#include "engine/math.hpp"
#include "engine/object.hpp"

namespace engine {

// Positions and orientations of scene objects in the world, through the parent chain, and the
// turns and moves the behaviours make.
//
// The world frame is left-handed: x right, y up, z forward (where a camera with no rotation
// looks). A positive angle turns clockwise seen from the positive end of its axis looking
// towards the origin, so a positive turn about world up takes forward to right. The quaternion
// arithmetic is the usual one; read in this frame it gives exactly that sense. A renderer whose
// library works right-handed converts at its own boundary (flip z), never here.

// The turn by `radians` about the unit `axis`, in the sense above.
[[gnu::always_inline]] inline Quat turnBy(Vec3 axis, float radians) {
  return glm::angleAxis(radians, axis);
}

// The labels and spins of every body use these in every frame, hence inline.
[[gnu::always_inline]] inline Vec3 worldPosition(const Object& o) {
  Vec3 p = o.transform.position;
  for (const Object* a = o.parent(); a; a = a->parent()) {
    p = a->transform.position + a->transform.rotation * (a->transform.scale * p);
  }
  return p;
}
[[gnu::always_inline]] inline Quat worldRotation(const Object& o) {
  Quat q = o.transform.rotation;
  for (const Object* a = o.parent(); a; a = a->parent()) q = a->transform.rotation * q;
  return q;
}
// The product of the scales up the chain (exact while no parent is both turned and unevenly
// scaled, which the scenes never do).
Vec3 worldScale(const Object& o);
void setWorldPosition(Object& o, Vec3 position);
void setWorldRotation(Object& o, Quat rotation);

// The world direction of one of the object's own axes (kWorldRight, kWorldUp, kWorldForward
// name the local ones).
inline Vec3 ownAxis(const Object& o, Vec3 localAxis) {
  return worldRotation(o) * localAxis;
}
inline Vec3 ownRight(const Object& o) {
  return ownAxis(o, kWorldRight);
}
inline Vec3 ownUp(const Object& o) {
  return ownAxis(o, kWorldUp);
}
inline Vec3 ownForward(const Object& o) {
  return ownAxis(o, kWorldForward);
}

namespace detail {
// Turns compose in every frame, so their product is brought back to unit length each time
// lest rounding grow into a scale. A product of unit turns is off by a few units in the last
// place, which one Newton step for 1/sqrt corrects without a root or a division; anything
// farther off is normalised outright.
[[gnu::always_inline]] inline Quat unit(Quat q) {
  const float length2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  float scale = 1.5f - 0.5f * length2;
  if (!(std::abs(length2 - 1.0f) < 1e-3f)) {
    if (!(length2 > 0.0f) || !std::isfinite(length2)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    scale = 1.0f / std::sqrt(length2);
  }
  return Quat(q.w * scale, q.x * scale, q.y * scale, q.z * scale);
}
}  // namespace detail

// Turns the object about a line parallel to the world `axis` through its own position, which
// does not change. Radians.
[[gnu::always_inline]] inline void turnAboutWorldAxis(Object& o, Vec3 axis, float radians) {
  const Quat turn = turnBy(axis, radians);
  if (!o.parent()) {
    o.transform.rotation = detail::unit(turn * o.transform.rotation);
    return;
  }
  // Into the world through the parent, turned there, and back under the parent.
  const Quat parent = worldRotation(*o.parent());
  o.transform.rotation =
      detail::unit(glm::conjugate(parent) * (turn * (parent * o.transform.rotation)));
}
// Turns the object about one of its own axes as it stands now; its position does not change.
// Degrees.
[[gnu::always_inline]] inline void turnAboutOwnAxis(Object& o, Vec3 localAxis, float degrees) {
  o.transform.rotation =
      detail::unit(o.transform.rotation * turnBy(localAxis, glm::radians(degrees)));
}
// Moves the object along one of its own axes by `distance` world units; backwards when
// negative. Its orientation does not change.
void moveAlongOwnAxis(Object& o, Vec3 localAxis, float distance);
// Turns the object so that its forward axis points at `point`, with its up axis as close to
// world up as that allows. A point straight above or below keeps the object's own right axis
// where it can; a point at the object's own position leaves its orientation as it is.
void faceWorldPoint(Object& o, const Vec3& point);

// ---- many objects at once ----
// The steps that turn every body in every frame turn them all in one go, with the outcome of
// the one-object forms applied one object at a time from the last to the first. The objects
// are distinct and listed in scene order (parents before their children), so a child turns
// under its parent as the parent stood before turning.

// A turn of each object by its own angle: about a world axis through its own position
// (turnAboutWorldAxis, radians) or about one of its own axes (turnAboutOwnAxis, degrees).
struct Turning {
  enum class Frame { World, Own };
  Frame frame;
  Vec3 axis;
  std::span<const float> angles;  // one per object
};
inline Turning aboutWorldAxis(Vec3 axis, std::span<const float> radians) {
  return Turning{Turning::Frame::World, axis, radians};
}
inline Turning aboutOwnAxis(Vec3 localAxis, std::span<const float> degrees) {
  return Turning{Turning::Frame::Own, localAxis, degrees};
}
// Every object takes the turns in the order given, as the one-object turns would turn it.
void turnAll(std::span<Object* const> objects, std::initializer_list<Turning> turns);

}  // namespace engine
