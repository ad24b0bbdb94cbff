#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/parts.hpp"
#include "engine/widget.hpp"

namespace engine {

class Behaviour;
class World;
struct ClassInfo;

// A node of the loaded scene. Hidden (inactive) objects and everything below them are not
// drawn, get no input, and their behaviours get no per-frame or pointer calls.
class Object : public std::enable_shared_from_this<Object> {
  // What the frame steps read of every body in every frame (its place in the tree, its flag,
  // its transform, its label) comes first, on as few cache lines as it fits.
  friend class World;
  Object* parent_ = nullptr;
  bool active_ = true;
  bool survives_ = false;
  bool removalPending_ = false;

 public:
  Transform transform;
  std::optional<Label> label;

 private:
  World* world_;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Behaviour>> behaviours_;

 public:
  Object(World& world, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& name() const { return name_; }
  World& world() const { return *world_; }
  Object* parent() const { return parent_; }
  const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
  Object* child(std::string_view name) const;

  // The object's own flag.
  bool active() const { return active_; }
  // Whether it and all its ancestors are active. Every per-frame step asks it of its host.
  bool shown() const {
    for (const Object* o = this; o; o = o->parent_) {
      if (!o->active_) return false;
    }
    return true;
  }
  // Show or hide. Showing an object that becomes shown in the hierarchy brings to life the
  // behaviours below it that were waiting for that.
  void setActive(bool active);

  // "/A/B/C" from the scene root.
  std::string path() const;

  const std::vector<std::shared_ptr<Behaviour>>& behaviours() const { return behaviours_; }
  Behaviour* behaviour(const ClassInfo& cls) const;
  template <class T>
  T* behaviour() const;

  std::optional<Button> button;
  std::optional<Image> image;
  std::optional<Animator> animator;
  std::optional<Camera> camera;
  std::optional<Collider> collider;
  std::optional<AudioSource> audio;
  std::optional<Model> model;
  std::optional<Light> light;
  std::optional<Widget> widget;

  bool survivesLoads() const { return survives_; }
  bool removalPending() const { return removalPending_; }

 private:
  std::string name_;
};

}  // namespace engine

#include "engine/behaviour.hpp"

namespace engine {

template <class T>
Ref<T> Behaviour::ref(T* self) const {
  return Ref<T>(host_->shared_from_this(), self);
}

template <class T>
T* Object::behaviour() const {
  const ClassInfo* cls = ClassOf<T>::info;
  return cls ? static_cast<T*>(behaviour(*cls)) : nullptr;
}

}  // namespace engine
