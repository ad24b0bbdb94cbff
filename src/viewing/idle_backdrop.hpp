#pragma once

#include <vector>

#include "engine/binding.hpp"

namespace orrery {

// A topic screen's backdrop: a model that fills the free part of the screen while the screen
// is as it starts (its main panel shown; no model and none of the panel's siblings shown but
// those shown at the start) and gives way to every model view, body, family and panel the
// screen opens. It lives on an object that stays shown, and shows and hides the one in
// `backdrop`.
//
// With `readOver` 1, the panel's siblings are its reading panels, read over the backdrop, which
// turns on behind them.
class IdleBackdrop : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> backdrop;
  engine::Slot<engine::Object> panel;
  float readOver = 0.0f;

  static void declare(engine::Declaration<IdleBackdrop>& d) {
    d.name("IdleBackdrop")
        .slot<&IdleBackdrop::backdrop>("backdrop")
        .slot<&IdleBackdrop::panel>("panel")
        .field<&IdleBackdrop::readOver>("readOver")
        .onLateUpdate<&IdleBackdrop::update>();
  }

 private:
  // Late in the frame, after the presses and operations that showed or hid what it minds; the
  // first time, after every behaviour of the scene has started.
  void update();

  bool started_ = false;
  // What is shown at the start: the panel's siblings (the screen's title and controls) and the
  // models that belong to the main view. Compared, never followed.
  std::vector<const engine::Object*> chrome_;
};

}  // namespace orrery
