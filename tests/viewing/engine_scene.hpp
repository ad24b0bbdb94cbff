#pragma once

#include <memory>
#include <string>

#include "engine/scene_desc.hpp"
#include "engine/world.hpp"

namespace viewing_test {

// A world of plain objects (no behaviours) for the engine's transform, camera and picking
// functions.
class EngineScene {
 public:
  EngineScene() : world_(platform_, observer_, nullptr) {}

  // Adds an object to the description; returns its index for `parent` of later ones.
  std::size_t add(const std::string& name, engine::Transform t = {},
                  std::optional<std::size_t> parent = std::nullopt) {
    engine::SceneDesc::ObjectDesc o;
    o.name = name;
    o.transform = t;
    o.parent = parent;
    desc_.objects.push_back(std::move(o));
    return desc_.objects.size() - 1;
  }
  engine::SceneDesc::ObjectDesc& desc(std::size_t i) { return desc_.objects[i]; }
  // Makes the described objects.
  engine::World& build() {
    world_.replaceScene(desc_);
    return world_;
  }
  engine::Object& at(const std::string& path) { return *world_.findPath(path); }

 private:
  engine::Platform platform_;
  engine::Observer observer_;
  engine::World world_;
  engine::SceneDesc desc_;
};

inline engine::Transform placed(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
                                glm::vec3 scale = glm::vec3(1.0f)) {
  engine::Transform t;
  t.position = position;
  t.rotation = rotation;
  t.scale = scale;
  return t;
}

}  // namespace viewing_test
