#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/parts.hpp"
#include "engine/widget.hpp"

namespace engine {

struct ClassInfo;
struct SlotInfo;
struct FieldInfo;
struct OpInfo;

// A scene checked and resolved, ready to be made into objects without any further failure:
// the loader builds one of these from a scene file (or the driver from a class list) and the
// world instantiates it whole, so a bad scene never half-loads.
struct SceneDesc {
  // An operation of a behaviour of this scene: object index, behaviour index on that object.
  struct TargetDesc {
    std::size_t object = 0;
    std::size_t behaviour = 0;
    const OpInfo* op = nullptr;
  };
  struct AnimatorDesc {
    Animator animator;  // without event targets
    std::vector<std::pair<float, TargetDesc>> events;
  };
  using SlotValue = std::variant<std::size_t, std::string>;  // object index, or picture
  using FieldValue = std::variant<float, Vec3, std::string>;
  struct BehaviourDesc {
    const ClassInfo* cls = nullptr;
    std::vector<std::pair<const SlotInfo*, SlotValue>> slots;
    std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
  };
  struct ObjectDesc {
    std::string name;
    std::optional<std::size_t> parent;  // index of an earlier object; none for a root
    bool active = true;
    Transform transform;
    std::optional<Label> label;
    std::optional<std::vector<TargetDesc>> button;
    std::optional<Image> image;
    std::optional<AnimatorDesc> animator;
    std::optional<Camera> camera;
    std::optional<Collider> collider;
    std::optional<AudioSource> audio;
    std::optional<Model> model;
    std::optional<Light> light;
    std::optional<Widget> widget;
    std::vector<BehaviourDesc> behaviours;
  };

  std::string name;
  std::vector<ObjectDesc> objects;  // parents before their children, in scene order
};

}  // namespace engine
