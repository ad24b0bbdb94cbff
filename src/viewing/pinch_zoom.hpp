#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Zooms the main camera with two fingers, without bounds, by the change of the fingers'
// distance since the frame that last remembered it (a finger touching down remembers it
// afresh). Spreading the fingers shrinks an orthographic size (zooms in) but moves a
// perspective camera backward (zooms out). Nothing of it is the content's to set.
class PinchZoom : public engine::Behaviour {
 public:
  static void declare(engine::Declaration<PinchZoom>& d) {
    d.name("PinchZoom").onUpdate<&PinchZoom::update>();
  }

 private:
  void update();

  float previousDistance = 0.0f;  // pixels
  float zoomSpeed = 1.0f;
};

}  // namespace orrery
