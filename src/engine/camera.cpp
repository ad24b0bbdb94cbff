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

namespace {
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
}  // namespace

Vec3 worldToScreen(const Object& camera, const Vec3& world, const glm::vec2& screen) {
  const View v = viewOf(camera, screen);
  Vec3 seen;
  if (v.orthographic) {
    project<true>(v, world.x, world.y, world.z, seen.x, seen.y, seen.z);
  } else {
    project<false>(v, world.x, world.y, world.z, seen.x, seen.y, seen.z);
  }
  return seen;
}

namespace {
// A block of points, coordinate by coordinate: the compiler runs the lanes side by side in
// vector arithmetic.
constexpr std::size_t kBlock = 16;
struct PointBlock {
  float wx[kBlock], wy[kBlock], wz[kBlock];
  float sx[kBlock], sy[kBlock], sz[kBlock];
};
template <bool Orthographic>
[[gnu::noinline]] void projectBlock(
    const View v, PointBlock& b) {  // a copy, which no store to the block can touch
  for (std::size_t i = 0; i < kBlock; ++i) {
    project<Orthographic>(v, b.wx[i], b.wy[i], b.wz[i], b.sx[i], b.sy[i], b.sz[i]);
  }
}
}  // namespace

void worldToScreen(const Object& camera, std::span<const Vec3> world, const glm::vec2& screen,
                   std::span<Vec3> seen) {
  const View v = viewOf(camera, screen);
  PointBlock b;
  for (std::size_t at = 0; at < world.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, world.size() - at);
    for (std::size_t i = 0; i < kBlock; ++i) {
      const Vec3 w = i < n ? world[at + i] : Vec3(0.0f);
      b.wx[i] = w.x;
      b.wy[i] = w.y;
      b.wz[i] = w.z;
    }
    if (v.orthographic) {
      projectBlock<true>(v, b);
    } else {
      projectBlock<false>(v, b);
    }
    for (std::size_t i = 0; i < n; ++i) seen[at + i] = Vec3(b.sx[i], b.sy[i], b.sz[i]);
  }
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
