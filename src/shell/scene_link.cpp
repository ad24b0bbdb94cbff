#include "shell/scene_link.hpp"

#include <stdexcept>

#include "shell/navigation.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<SceneLink>();
}

void SceneLink::Open() {
  if (scene.empty()) throw std::runtime_error("SceneLink names no scene");
  navigate(*this, scene, Ad::None);
}

}  // namespace orrery
