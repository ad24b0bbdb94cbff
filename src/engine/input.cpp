#include "engine/input.hpp"

namespace engine {

void Input::pointerFromFirstTouch() {
  if (pointerDown) {
    pressFromTouch = false;  // the host's own press begins
    return;
  }
  if (pointerHeld && !pressFromTouch) return;
  if (touches.empty()) {
    if (pressFromTouch) pointerHeld = false;
    pressFromTouch = false;
    return;
  }
  const Touch& first = touches.front();
  pointer = first.position;
  mouseX = first.delta.x * axisPerPixel;
  mouseY = first.delta.y * axisPerPixel;
  pointerDown = first.phase == Touch::Phase::Began;
  pointerHeld = first.phase != Touch::Phase::Ended && first.phase != Touch::Phase::Canceled;
  pressFromTouch = pointerHeld;
}

void Input::endFrame() {
  backDown = false;
  pointerDown = false;
  touches.clear();
  mouseX = 0.0f;
  mouseY = 0.0f;
  pressedObject.reset();
}

}  // namespace engine
