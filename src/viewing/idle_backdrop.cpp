#include "viewing/idle_backdrop.hpp"

#include <algorithm>

#include "engine/object.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<IdleBackdrop>();

bool within(const engine::Object& o, const engine::Object& root) {
  for (const engine::Object* p = &o; p; p = p->parent()) {
    if (p == &root) return true;
  }
  return false;
}

// Another backdrop's model (under the object that minds it) gives way by itself in the same
// frame when this one's panel takes the screen; counting it would leave both hidden for a frame
// or show this one a frame late, depending on which of the two runs first.
bool anotherBackdrop(const engine::Object& o, const IdleBackdrop& self) {
  for (const engine::Object* p = &o; p; p = p->parent()) {
    const IdleBackdrop* b = p->behaviour<IdleBackdrop>();
    if (b && b != &self && b->backdrop.object() && within(o, *b->backdrop.object())) return true;
  }
  return false;
}
}  // namespace

void IdleBackdrop::update() {
  engine::Object* shownOne = backdrop.object();
  const engine::Object* main = panel.object();
  if (!shownOne) return;
  const engine::Object* screen = main ? main->parent() : nullptr;
  const auto own = [&](const engine::Object& o) {
    return std::find(chrome_.begin(), chrome_.end(), &o) != chrome_.end();
  };
  if (!started_) {
    started_ = true;
    if (screen) {
      for (const auto& c : screen->children()) {
        if (c.get() != main && c->active()) chrome_.push_back(c.get());
      }
    }
    world().forEachObject([&](engine::Object& o) {
      if (o.model && o.shown() && !within(o, *shownOne)) chrome_.push_back(&o);
    });
  }
  bool free = main && main->shown();
  if (free && screen && readOver == 0.0f) {
    for (const auto& c : screen->children()) {
      if (c.get() != main && c->active() && !own(*c)) {
        free = false;
        break;
      }
    }
  }
  if (free) {
    world().forEachObject([&](engine::Object& o) {
      if (free && o.model && o.shown() && !within(o, *shownOne) && !own(o) &&
          !anotherBackdrop(o, *this)) {
        free = false;
      }
    });
  }
  if (shownOne->active() != free) shownOne->setActive(free);
}

}  // namespace orrery
