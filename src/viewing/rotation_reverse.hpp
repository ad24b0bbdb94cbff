#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Tumbles its host slowly: a turn about its own forward axis, then one about its own up axis
// as the first turn has left it, each by the speed times π/180 degrees a second. The content
// may set the speed only.
class RotationReverse : public engine::Behaviour {
 public:
  float rotSpeed = 10.0f;

  static void declare(engine::Declaration<RotationReverse>& d) {
    d.name("RotationReverse")
        .field<&RotationReverse::rotSpeed>("rotSpeed")
        .onUpdateAll<&RotationReverse::update>();
  }

 private:
  static void update(const engine::Batch<RotationReverse>& all);

  float rotX = 0.0f;
  float rotY = 0.0f;
};

}  // namespace orrery
