#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Keeps a name label over its host: in every frame the label goes to the screen point where
// the main camera sees the host (on screen or not, in front or behind), and the host turns to
// face a fixed point of the world with world up as its up. It runs after the other per-frame
// steps, so a camera zoomed in a frame carries the labels with it in that same frame, and
// for all labels at once, whose projections and turns then run side by side.
class NamingObjects : public engine::Behaviour {
 public:
  engine::Vec3 lookAtPoint{0.0f, 0.0f, 0.0f};
  engine::Slot<engine::Label> LabeledName;

  static void declare(engine::Declaration<NamingObjects>& d) {
    d.name("NamingObjects")
        .field<&NamingObjects::lookAtPoint>("lookAtPoint")
        .slot<&NamingObjects::LabeledName>("LabeledName")
        .onLateUpdateAll<&NamingObjects::update>();
  }

 private:
  static void update(const engine::Batch<NamingObjects>& all);
};

}  // namespace orrery
