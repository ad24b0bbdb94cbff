// The labels' step for many bodies at once: each body's world position is worked out once, on
// the same walk up its chain as its parent's world rotation; the projections and the facing
// turns run in blocks of vector lanes (lanes.hpp), each the one-object arithmetic term for term.
#include <algorithm>

#include "engine/camera.hpp"
#include "engine/facing.hpp"
#include "engine/lanes.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"
#include "engine/view.hpp"

namespace engine {

namespace {
using lanes::kBlock;

struct Block {
  float wx[kBlock], wy[kBlock], wz[kBlock];  // world positions
  float sx[kBlock], sy[kBlock], sz[kBlock];  // seen
  float tx[kBlock], ty[kBlock], tz[kBlock];  // towards the points
  int usual[kBlock];
  lanes::Mask parented;
  lanes::Quats undo;  // the parent's world rotation, undone
  lanes::Quats world, under, local, facing;
};

// worldPosition of the object, and worldRotation of its parent (none for a root), on one walk.
void place(const Object& o, Vec3& position, Quat& parent) {
  Vec3 p = o.transform.position;
  Quat q(1.0f, 0.0f, 0.0f, 0.0f);
  for (const Object* a = o.parent(); a; a = a->parent()) {
    p = a->transform.position + a->transform.rotation * (a->transform.scale * p);
    q = a == o.parent() ? a->transform.rotation : a->transform.rotation * q;
  }
  position = p;
  parent = q;
}

template <bool Orthographic>
[[gnu::noinline]] void projectAll(const detail::View v, Block& b) {  // v a copy no store touches
  for (std::size_t i = 0; i < kBlock; ++i) {
    detail::project<Orthographic>(v, b.wx[i], b.wy[i], b.wz[i], b.sx[i], b.sy[i], b.sz[i]);
  }
}

// The usual facing turn of each, put under its parent as putWorldRotation puts it.
[[gnu::noinline]] void faceAll(Block& b) {
  using B = Block;
  for (std::size_t i = 0; i < kBlock; ++i) {
    detail::usualFacing(b.tx[i], b.ty[i], b.tz[i], b.world.w[i], b.world.x[i], b.world.y[i],
                        b.world.z[i], b.usual[i]);
  }
  lanes::product<B, &B::undo, &B::world, &B::under>(b);
  lanes::choose<B, &B::parented, &B::under, &B::world, &B::local>(b);
  lanes::unit<B, &B::local, &B::facing>(b);
}
}  // namespace

void projectAndFace(const Object& camera, const glm::vec2& screen, std::span<Object* const> objects,
                    std::span<const Vec3> points, std::span<Vec3> seen) {
  const detail::View view = detail::viewOf(camera, screen);
  Block b;
  for (std::size_t end = objects.size(); end > 0;) {
    const std::size_t n = std::min(kBlock, end), at = end - n;
    end = at;
    // Every object and parent of the block is read before any of them turns.
    for (std::size_t i = 0; i < kBlock; ++i) {
      Vec3 p(0.0f);
      Quat parent(1.0f, 0.0f, 0.0f, 0.0f);
      if (i < n) place(*objects[at + i], p, parent);
      b.wx[i] = p.x;
      b.wy[i] = p.y;
      b.wz[i] = p.z;
      const Vec3 t = i < n ? points[at + i] - p : Vec3(0.0f);
      b.tx[i] = t.x;
      b.ty[i] = t.y;
      b.tz[i] = t.z;
      b.undo.set(i, glm::conjugate(parent));
      b.parented[i] = i < n && objects[at + i]->parent() ? lanes::kAll : 0;
    }
    if (view.orthographic) {
      projectAll<true>(view, b);
    } else {
      projectAll<false>(view, b);
    }
    faceAll(b);
    for (std::size_t i = n; i-- > 0;) {
      seen[at + i] = Vec3(b.sx[i], b.sy[i], b.sz[i]);
      Object& o = *objects[at + i];
      if (b.usual[i]) {
        o.transform.rotation = b.facing.get(i);
      } else {
        detail::faceFrom(o, Vec3(b.wx[i], b.wy[i], b.wz[i]), points[at + i]);
      }
    }
  }
}

}  // namespace engine
