#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Gives the main camera back the zoom it started with once no model view that zooms it is
// shown, so that a view left zoomed in or out does not leave the screen's own scene (its
// backdrops, its belt) too large or too small to see. It lives on an object that stays shown.
class ZoomRestore : public engine::Behaviour {
 public:
  static void declare(engine::Declaration<ZoomRestore>& d) {
    d.name("ZoomRestore").onLateUpdate<&ZoomRestore::update>();
  }

 private:
  void update();

  bool started_ = false;
  float fov_ = 0.0f;
  float size_ = 0.0f;
};

}  // namespace orrery
