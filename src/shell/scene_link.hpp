#pragma once

#include <string>

#include "engine/binding.hpp"

namespace orrery {

// A link from one screen to another that the content names: `Open` requests the load of the
// scene `scene`, with no ad trigger. A screen that has a controller of its own (and so its own
// back key) stands in a scene of its own; a control of another screen reaches it through this.
class SceneLink : public engine::Behaviour {
 public:
  std::string scene;

  void Open();

  static void declare(engine::Declaration<SceneLink>& d) {
    d.name("SceneLink").field<&SceneLink::scene>("scene").op<&SceneLink::Open>("Open");
  }
};

}  // namespace orrery
