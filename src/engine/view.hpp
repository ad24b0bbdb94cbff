#pragma once

// The arithmetic of projecting through a camera, shared by the one-point form of camera.hpp
// and the steps that project many bodies at once.

#include <cmath>

#include <glm/vec2.hpp>

#include "engine/math.hpp"

namespace engine {

class Object;

namespace detail {

// A point this close to the camera's plane is projected as if it stood this far from it, so
// the perspective divide stays finite.
inline constexpr float kMinDepth = 1e-6f;
// Projected points are kept within this many pixels of the origin: far off any screen, finite.
inline constexpr float kMaxPixels = 1e9f;

// What projecting through one camera onto one screen takes, worked out once for any number of
// points.
struct View {
  Quat inverse;  // the camera's world rotation, undone
  Vec3 position;
  bool orthographic;
  float pixelsPerUnit;  // orthographic
  float tangent;        // perspective: tan of half the field of view
  float halfWidth, halfHeight;
};

View viewOf(const Object& camera, const glm::vec2& screen);

[[gnu::always_inline]] inline float clampPixels(float p) {
  return p < -kMaxPixels ? -kMaxPixels : (kMaxPixels < p ? kMaxPixels : p);
}

// One point, written without branches so that a loop over many points runs them side by side.
// The rotation is the quaternion product of the maths library, term for term.
template <bool Orthographic>
[[gnu::always_inline]] inline void project(const View& v, float wx, float wy, float wz, float& sx,
                                           float& sy, float& sz) {
  const float dx = wx - v.position.x, dy = wy - v.position.y, dz = wz - v.position.z;
  const Quat& q = v.inverse;
  const float uvx = q.y * dz - dy * q.z, uvy = q.z * dx - dz * q.x, uvz = q.x * dy - dx * q.y;
  const float uuvx = q.y * uvz - uvy * q.z, uuvy = q.z * uvx - uvz * q.x,
              uuvz = q.x * uvy - uvx * q.y;
  const float lx = dx + ((uvx * q.w) + uuvx) * 2.0f;
  const float ly = dy + ((uvy * q.w) + uuvy) * 2.0f;
  const float lz = dz + ((uvz * q.w) + uuvz) * 2.0f;
  float pixelsPerUnit = v.pixelsPerUnit;
  if constexpr (!Orthographic) {
    const float depth = std::abs(lz) < kMinDepth ? std::copysign(kMinDepth, lz) : lz;
    pixelsPerUnit = v.halfHeight / (depth * v.tangent);
  }
  sx = clampPixels(v.halfWidth + lx * pixelsPerUnit);
  sy = clampPixels(v.halfHeight + ly * pixelsPerUnit);
  sz = lz;
}

}  // namespace detail
}  // namespace engine
