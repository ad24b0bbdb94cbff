#pragma once

#include <vector>

#include "engine/input.hpp"
#include "engine/ref.hpp"
#include "interface/interface_pass.hpp"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace interface {

// What a reader does with a mouse, a touch screen or a keyboard, made into the engine's input
// and the interface's own actions: presses on controls (on release, where they began, so that a
// drag over a list scrolls it instead), scrolling, the focus ring, a wheel or trackpad pinch
// as a two-finger pinch around the pointer, the back key. Every host maps its native events
// to these calls, so the desktop and the browser behave alike.
class InterfaceInput {
 public:
  enum class Key { Back, Tab, Enter, Space, Up, Down, PageUp, PageDown, Home, End };

  // Pointer positions are pixels from the bottom-left corner.
  void pointerDown(engine::World& world, glm::vec2 at);
  void pointerMove(engine::World& world, glm::vec2 at);
  void pointerUp(engine::World& world, glm::vec2 at);
  // Lines of a wheel (positive: away from the reader, which scrolls a text back up).
  void wheel(engine::World& world, glm::vec2 at, float lines);
  // A trackpad pinch: the distance between the fingers grows by `factor`.
  void pinch(engine::World& world, glm::vec2 at, float factor);
  // Touches of a touch screen for the frame (the first also acts as the pointer).
  void touches(std::vector<engine::Touch> t) { touches_ = std::move(t); }
  void key(engine::World& world, Key key, bool shift);

  // Just before a frame of `frameTime` seconds: the engine's input for it. A wheel's notch or a
  // trackpad's pinch zooms by one amount whatever the frame rate (0: the finger travels as the
  // pinch gave it).
  void fill(engine::World& world, std::vector<engine::Touch>& touches, float frameTime = 0.0f);
  // The zoom behaviours scale a finger's travel by the frame's time; a made-up pinch moves its
  // finger as far as it would in a frame this long, divided by the frame's own time.
  static constexpr float kPinchFrameTime = 0.01f;
  // Inside the frame: the controls pressed since the last one.
  void pressControls(engine::World& world);
  // A scene was replaced: forget what pointed into the old one.
  void sceneChanged();

  InterfacePass::State state() const;
  bool pointerOverControl() const { return hovered_.get() != nullptr; }

 private:
  engine::Object* focusedObject(engine::World& world) const;

  glm::vec2 pointer_{0.0f};
  glm::vec2 last_{0.0f};
  glm::vec2 downAt_{0.0f};
  bool held_ = false;
  bool modelPress_ = false;  // the press began on the models
  bool beganThisFrame_ = false;
  bool scrolling_ = false;
  float moved_ = 0.0f;
  glm::vec2 delta_{0.0f};
  engine::Ref<engine::Object> pressed_;     // the control a press began on
  engine::Ref<engine::Object> besideCard_;  // the card a press began beside
  engine::Ref<engine::Object> hovered_;
  engine::Ref<engine::Object> focused_;
  engine::Ref<engine::Object> scrollView_;
  std::vector<engine::Ref<engine::Object>> toPress_;
  std::vector<engine::Touch> touches_;
  std::vector<engine::Touch> pinch_;
  int pinchFrames_ = 0;
  bool back_ = false;
  int rehover_ = 0;  // frames in which the hover is found again under a still pointer
};

}  // namespace interface
