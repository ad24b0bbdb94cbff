#pragma once

#include "engine/binding.hpp"
#include "screens/stars_script.hpp"

namespace orrery {

// The sun tap, on the sun's model: a press on it opens the scene "stars".
class SunClicked : public engine::Behaviour {
 public:
  engine::Slot<StarsScript> starscript;

  static void declare(engine::Declaration<SunClicked>& d) {
    d.name("SunClicked")
        .slot<&SunClicked::starscript>("starscript")
        .onPointerDown<&SunClicked::pointerDown>();
  }

 private:
  void pointerDown();
};

}  // namespace orrery
