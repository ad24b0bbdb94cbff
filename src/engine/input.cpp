#include "engine/input.hpp"

namespace engine {

void Input::endFrame() {
  backDown = false;
  pointerDown = false;
  touches.clear();
  mouseX = 0.0f;
  mouseY = 0.0f;
  pressedObject.reset();
}

}  // namespace engine
