#pragma once

#include <vector>

#include "engine/math.hpp"
#include "engine/ref.hpp"

namespace engine {

class Object;

struct Touch {
  enum class Phase { Began, Moved, Stationary, Ended, Canceled };
  int id = 0;
  Phase phase = Phase::Began;
  glm::vec2 position{0.0f};  // pixels from the bottom-left corner
  glm::vec2 delta{0.0f};     // movement since the last frame, pixels
};

// The input of one frame, filled by the host before the frame runs. "Down" values hold in the
// frame the key or press began; "held" values in every frame while it lasts.
struct Input {
  bool backDown = false;
  bool backHeld = false;

  std::vector<Touch> touches;

  // The pointer axes "Mouse X" and "Mouse Y": movement since the last frame, positive right
  // and up. On a touch screen the first touch drives them.
  float mouseX = 0.0f;
  float mouseY = 0.0f;

  bool pointerDown = false;  // a press began this frame
  bool pointerHeld = false;  // a press is held (true in its first frame too)
  glm::vec2 pointer{0.0f};   // pixels from the bottom-left corner
  // Set by a host that already knows what the press landed on; otherwise the engine finds it
  // through the main camera.
  Ref<Object> pressedObject;

  // "Mouse X" and "Mouse Y" per pixel of movement of a touch that drives the pointer.
  float axisPerPixel = 0.25f;
  // Whether the press now held came from the first touch rather than from the host.
  bool pressFromTouch = false;

  // On a touch screen the first touch acts as the pointer: it presses where it touched down,
  // drives the pointer axes while it moves, and the press ends when it lifts or when touches
  // stop coming. A press the host made itself (a mouse) keeps the pointer. Called as the
  // frame's input is taken.
  void pointerFromFirstTouch();
  // Forgets the edges and per-frame values once a frame has used them.
  void endFrame();
};

}  // namespace engine
