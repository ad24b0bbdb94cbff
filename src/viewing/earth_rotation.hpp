#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Spins its host about world up at a fixed 200 degrees a second, counter-clockwise seen from
// above: two turns a frame about the world's vertical through the host, each by the speed in
// degrees as radians. None of its fields is the content's to set.
class EarthRotation : public engine::Behaviour {
 public:
  static void declare(engine::Declaration<EarthRotation>& d) {
    d.name("EarthRotation").onUpdateAll<&EarthRotation::update>();
  }

 private:
  static void update(const engine::Batch<EarthRotation>& all);

  float rotSpeed = 100.0f;
  float rotX = 0.0f;
  float rotY = 0.0f;
};

}  // namespace orrery
