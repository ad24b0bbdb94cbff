// The turns of transform.hpp for many objects at once, in blocks whose arithmetic runs in
// vector lanes (lanes.hpp). Within a block every object and parent is read before any object
// of it turns, and the blocks go from the last to the first, so the outcome is that of one
// object at a time from last to first: with parents listed before their children, a child
// turns under its parent as the parent stood before turning.
#include <algorithm>
#include <cmath>

#include "engine/lanes.hpp"
#include "engine/transform.hpp"

namespace engine {

namespace {
using lanes::kAll;
using lanes::kBlock;

// The rotation under which an object's own rotation stands: its parent's world rotation, as
// worldRotation works it out, or none for a root (and then a clear mask).
void putParent(lanes::Quats& parent, lanes::Quats& undo, lanes::Mask& parented, std::size_t i,
               const Object* o) {
  const Object* p = o ? o->parent() : nullptr;
  const Quat r = p ? worldRotation(*p) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
  parent.set(i, r);
  undo.set(i, glm::conjugate(r));
  parented[i] = p ? kAll : 0;
}

// A block of objects taking turns.
struct TurnBlock {
  lanes::Quats own, parent, undo, turn;
  lanes::Mask parented;
  lanes::Quats world, inWorld, turned, under, local;
};

// As turnAboutWorldAxis: own = unit(undo * (turn * (parent * own))), or unit(turn * own) for a
// root; a block of roots only takes the short way.
[[gnu::noinline]] void turnAboutWorld(TurnBlock& b, bool anyParented) {
  using B = TurnBlock;
  if (!anyParented) {
    lanes::product<B, &B::turn, &B::own, &B::turned>(b);
    lanes::unit<B, &B::turned, &B::own>(b);
    return;
  }
  lanes::product<B, &B::parent, &B::own, &B::world>(b);
  lanes::choose<B, &B::parented, &B::world, &B::own, &B::inWorld>(b);
  lanes::product<B, &B::turn, &B::inWorld, &B::turned>(b);
  lanes::product<B, &B::undo, &B::turned, &B::under>(b);
  lanes::choose<B, &B::parented, &B::under, &B::turned, &B::local>(b);
  lanes::unit<B, &B::local, &B::own>(b);
}

// As turnAboutOwnAxis: own = unit(own * turn).
[[gnu::noinline]] void turnAboutOwn(TurnBlock& b) {
  using B = TurnBlock;
  lanes::product<B, &B::own, &B::turn, &B::turned>(b);
  lanes::unit<B, &B::turned, &B::own>(b);
}
}  // namespace

void turnAll(std::span<Object* const> objects, std::initializer_list<Turning> turns) {
  bool inWorld = false;
  for (const Turning& t : turns) inWorld |= t.frame == Turning::Frame::World;
  TurnBlock b;
  for (std::size_t end = objects.size(); end > 0;) {
    const std::size_t n = std::min(kBlock, end), at = end - n;
    end = at;
    bool anyParented = false;
    for (std::size_t i = 0; i < kBlock; ++i) {
      const Object* o = i < n ? objects[at + i] : nullptr;
      b.own.set(i, o ? o->transform.rotation : Quat(1.0f, 0.0f, 0.0f, 0.0f));
      anyParented |= o && o->parent();
    }
    if (inWorld && anyParented) {
      for (std::size_t i = 0; i < kBlock; ++i) {
        putParent(b.parent, b.undo, b.parented, i, i < n ? objects[at + i] : nullptr);
      }
    }
    for (const Turning& t : turns) {
      const bool world = t.frame == Turning::Frame::World;
      // turnBy for each, whose sine and cosine the objects of a class mostly share: the sine
      // is odd and the cosine even, so they are kept for the last half angle's size.
      float size = NAN, sine = 0.0f, cosine = 1.0f;
      for (std::size_t i = 0; i < kBlock; ++i) {
        const float angle = i < n ? t.angles[at + i] : 0.0f;
        const float h = (world ? angle : glm::radians(angle)) * 0.5f;
        const float a = std::abs(h);
        if (a != size) {
          size = a;
          sine = std::sin(a);
          cosine = std::cos(a);
        }
        b.turn.set(i, Quat(cosine, t.axis * (std::signbit(h) ? -sine : sine)));
      }
      if (world) {
        turnAboutWorld(b, anyParented);
      } else {
        turnAboutOwn(b);
      }
    }
    for (std::size_t i = 0; i < n; ++i) objects[at + i]->transform.rotation = b.own.get(i);
  }
}

}  // namespace engine
