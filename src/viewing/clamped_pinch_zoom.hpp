#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Zooms the main camera with two fingers, within bounds, and turns its host when dragged (as
// RotatioinManual does, always at speed 20). The zoom compares the fingers' distance with
// their distance one frame earlier, worked out from their movement: spreading them zooms in on
// either kind of camera. An orthographic size stays within 0.5 to 14.5, a field of view within
// 10 to 150 degrees. The content may set the two zoom speeds; a speed it gives the drag is
// replaced at every drag step.
class ClampedPinchZoom : public engine::Behaviour {
 public:
  float perspectiveZoomSpeed = 0.5f;  // degrees of view per pixel of distance change and second
  float orthoZoomSpeed = 0.5f;        // world units of size per pixel and second
  float rotSpeed = 0.0f;

  static void declare(engine::Declaration<ClampedPinchZoom>& d) {
    d.name("ClampedPinchZoom")
        .field<&ClampedPinchZoom::perspectiveZoomSpeed>("perspectiveZoomSpeed")
        .field<&ClampedPinchZoom::orthoZoomSpeed>("orthoZoomSpeed")
        .field<&ClampedPinchZoom::rotSpeed>("rotSpeed")
        .onUpdate<&ClampedPinchZoom::update>()
        .onDrag<&ClampedPinchZoom::drag>();
  }

 private:
  void update();
  void drag();

  float rotX = 0.0f;
  float rotY = 0.0f;
};

}  // namespace orrery
