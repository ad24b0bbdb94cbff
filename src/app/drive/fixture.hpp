#pragma once

#include <string>
#include <vector>

#include "engine/binding.hpp"
#include "engine/scene_desc.hpp"

namespace drive {

// A synthetic scene: one root host per class, carrying that behaviour, with every slot filled
// by a fresh shown child named after the slot and carrying what the slot needs, plus a main
// camera at /camera.
engine::SceneDesc buildFixture(const std::vector<const engine::ClassInfo*>& classes);

// One more host, filled the same way, for adding to a running scene.
engine::SceneDesc buildHost(const engine::ClassInfo& cls, const std::string& hostName, bool hidden);

}  // namespace drive
