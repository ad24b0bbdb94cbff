#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Turns its host while a press that began on it is held: a drag to the right turns the side
// facing the camera to the right, a drag upwards turns it upwards, by (pointer movement × speed
// × frame time) degrees a frame about world up and world right. The content may set the speed.
class RotatioinManual : public engine::Behaviour {
 public:
  float rotSpeed = 20.0f;

  static void declare(engine::Declaration<RotatioinManual>& d) {
    d.name("RotatioinManual")
        .field<&RotatioinManual::rotSpeed>("rotSpeed")
        .onDrag<&RotatioinManual::drag>();
  }

 private:
  void drag();

  float rotX = 0.0f;
  float rotY = 0.0f;
};

}  // namespace orrery
