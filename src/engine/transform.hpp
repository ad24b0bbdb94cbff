#pragma once

#include "engine/math.hpp"

namespace engine {

class Object;

// Positions and orientations of scene objects in the world, through the parent chain, and the
// turns and moves the behaviours make.
//
// The world frame is left-handed: x right, y up, z forward (where a camera with no rotation
// looks). A positive angle turns clockwise seen from the positive end of its axis looking
// towards the origin, so a positive turn about world up takes forward to right. The quaternion
// arithmetic is the usual one; read in this frame it gives exactly that sense. A renderer whose
// library works right-handed converts at its own boundary (flip z), never here.

// The turn by `radians` about the unit `axis`, in the sense above.
Quat turnBy(Vec3 axis, float radians);

Vec3 worldPosition(const Object& o);
Quat worldRotation(const Object& o);
// The product of the scales up the chain (exact while no parent is both turned and unevenly
// scaled, which the scenes never do).
Vec3 worldScale(const Object& o);
void setWorldPosition(Object& o, Vec3 position);
void setWorldRotation(Object& o, Quat rotation);

// The world direction of one of the object's own axes (kWorldRight, kWorldUp, kWorldForward
// name the local ones).
Vec3 ownAxis(const Object& o, Vec3 localAxis);
inline Vec3 ownRight(const Object& o) {
  return ownAxis(o, kWorldRight);
}
inline Vec3 ownUp(const Object& o) {
  return ownAxis(o, kWorldUp);
}
inline Vec3 ownForward(const Object& o) {
  return ownAxis(o, kWorldForward);
}

// Turns the object about a line parallel to the world `axis` through its own position, which
// does not change. Radians.
void turnAboutWorldAxis(Object& o, Vec3 axis, float radians);
// Turns the object about one of its own axes as it stands now; its position does not change.
// Degrees.
void turnAboutOwnAxis(Object& o, Vec3 localAxis, float degrees);
// Moves the object along one of its own axes by `distance` world units; backwards when
// negative. Its orientation does not change.
void moveAlongOwnAxis(Object& o, Vec3 localAxis, float distance);
// Turns the object so that its forward axis points at `point`, with its up axis as close to
// world up as that allows. A point straight above or below keeps the object's own right axis
// where it can; a point at the object's own position leaves its orientation as it is.
void faceWorldPoint(Object& o, Vec3 point);

}  // namespace engine
