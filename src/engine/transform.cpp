#include "engine/transform.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace {
// The facing turn for the usual case: the point is neither straight above or below nor at the
// object's own place. The turn is a yaw about world up, taking forward to the point's bearing,
// after a pitch about the own right axis, taking forward up or down to it: no roll, so the up
// axis stays as close to world up as it can. Each is the half-way quaternion between forward
// and its target (1 + a.b, a x b), scaled here by the lengths L and D; their product is
// brought to unit length once. Written without branches, so that a loop over many objects
// runs them side by side; `usual` says whether the case is the usual one, and the turn is
// meaningless otherwise.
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

// The usual facing turns of a block of objects, coordinate by coordinate: the compiler runs
// the lanes side by side in vector arithmetic.
constexpr std::size_t kBlock = 16;
struct FacingBlock {
  float tx[kBlock], ty[kBlock], tz[kBlock];
  float qw[kBlock], qx[kBlock], qy[kBlock], qz[kBlock];
  int usual[kBlock];
};
[[gnu::noinline]] void usualFacings(FacingBlock& b) {
  for (std::size_t i = 0; i < kBlock; ++i) {
    usualFacing(b.tx[i], b.ty[i], b.tz[i], b.qw[i], b.qx[i], b.qy[i], b.qz[i], b.usual[i]);
  }
}

// Facing from `from`, the object's world position.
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
}  // namespace

void faceWorldPoint(Object& o, const Vec3& point) {
  faceFrom(o, worldPosition(o), point);
}

void faceWorldPoints(std::span<Object* const> objects, std::span<const Vec3> from,
                     std::span<const Vec3> to) {
  // In blocks, the objects turned last to first.
  const std::size_t count = objects.size();
  FacingBlock b;
  for (std::size_t end = count; end > 0;) {
    const std::size_t n = std::min(kBlock, end), at = end - n;
    end = at;
    for (std::size_t i = 0; i < kBlock; ++i) {
      const Vec3 t = i < n ? to[at + i] - from[at + i] : Vec3(0.0f);
      b.tx[i] = t.x;
      b.ty[i] = t.y;
      b.tz[i] = t.z;
    }
    usualFacings(b);
    for (std::size_t i = n; i-- > 0;) {
      Object& o = *objects[at + i];
      if (b.usual[i]) {
        putWorldRotation(o, Quat(b.qw[i], b.qx[i], b.qy[i], b.qz[i]));
      } else {
        faceFrom(o, from[at + i], to[at + i]);
      }
    }
  }
}

}  // namespace engine
