#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Spins its host about world up like EarthRotation, at twice the speed in degrees a second,
// counter-clockwise seen from above for a positive speed. The content may set every field;
// the two angles are worked out afresh in every frame.
class MercuryRotate : public engine::Behaviour {
 public:
  float rotSpeed = 10.0f;
  float rotX = 0.0f;
  float rotY = 0.0f;

  static void declare(engine::Declaration<MercuryRotate>& d) {
    d.name("MercuryRotate")
        .field<&MercuryRotate::rotSpeed>("rotSpeed")
        .field<&MercuryRotate::rotX>("rotX")
        .field<&MercuryRotate::rotY>("rotY")
        .onUpdateAll<&MercuryRotate::update>();
  }

 private:
  static void update(const engine::Batch<MercuryRotate>& all);
};

}  // namespace orrery
