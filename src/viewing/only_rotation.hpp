#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Spins its host slowly about its own up axis, counter-clockwise seen from the host's top for
// a positive speed: the speed times π/180 degrees a second (0.17 at the default 10), since the
// own-axis turn takes degrees. The content may set the speed and the angle, which is worked
// out afresh in every frame.
class OnlyRotation : public engine::Behaviour {
 public:
  float rotSpeed = 10.0f;
  float rotX = 0.0f;

  static void declare(engine::Declaration<OnlyRotation>& d) {
    d.name("OnlyRotation")
        .field<&OnlyRotation::rotSpeed>("rotSpeed")
        .field<&OnlyRotation::rotX>("rotX")
        .onUpdateAll<&OnlyRotation::update>();
  }

 private:
  static void update(const engine::Batch<OnlyRotation>& all);

  [[maybe_unused]] float rotY = 0.0f;  // one of the family's fields; this spin has no use for it
};

}  // namespace orrery
