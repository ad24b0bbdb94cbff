#pragma once

// The arithmetic of facing a point, shared by the one-object and many-object forms of
// transform.hpp.

#include <cmath>
#include <limits>

#include "engine/math.hpp"

namespace engine {

class Object;

namespace detail {

// Below this a cross product is taken as parallel vectors (|a x b| = sin of their angle).
inline constexpr float kParallel = 1e-12f;

// The facing turn, as a world rotation, for the usual case: the point `t` away is neither
// straight above or below nor at the object's own place. The turn is a yaw about world up,
// taking forward to the point's bearing, after a pitch about the own right axis, taking
// forward up or down to it: no roll, so the up axis stays as close to world up as it can. Each
// is the half-way quaternion between forward and its target (1 + a.b, a x b), scaled here by
// the lengths L and D; their product is brought to unit length once. Written without branches,
// so that a loop over many objects runs them side by side; `usual` says whether the case is
// the usual one, and the turn is meaningless otherwise.
[[gnu::always_inline]] inline void usualFacing(float tx, float ty, float tz, float& qw, float& qx,
                                               float& qy, float& qz, int& usual) {
  const float level2 = tx * tx + tz * tz;
  const float length2 = level2 + ty * ty;
  usual = int(length2 > 0.0f) & int(length2 <= std::numeric_limits<float>::max()) &
          int(level2 > kParallel * length2);
  const float level = std::sqrt(level2);    // L
  const float length = std::sqrt(length2);  // D
  float yawW = level + tz, yawY = tx;       // yaw: (L + z, 0, x, 0)
  float yaw2 = yawW * yawW + yawY * yawY;
  // Straight behind: half a turn about world up.
  const bool behind = yaw2 < kParallel * level2;
  yawW = behind ? 0.0f : yawW;
  yawY = behind ? level : yawY;
  yaw2 = behind ? level2 : yaw2;
  const float pitchW = length + level, pitchX = -ty;  // pitch: (D + L, -y, 0, 0)
  const float pitch2 = pitchW * pitchW + pitchX * pitchX;
  const float s = 1.0f / std::sqrt(yaw2 * pitch2);
  qw = yawW * pitchW * s;
  qx = yawW * pitchX * s;
  qy = yawY * pitchW * s;
  qz = -yawY * pitchX * s;
}

// faceWorldPoint for an object standing at `from`, its world position.
void faceFrom(Object& o, const Vec3& from, const Vec3& point);

}  // namespace detail
}  // namespace engine
