#include "engine/object.hpp"

#include "engine/binding.hpp"
#include "engine/world.hpp"

namespace engine {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() = default;

Object* Object::child(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

void Object::setActive(bool active) {
  if (active_ == active) return;
  const bool wasShown = shown();
  active_ = active;
  if (active && !wasShown && shown()) world_->onShown(*this);
  if (!active && wasShown) world_->treeChanged();  // the frame steps' lists are out of date
}

std::string Object::path() const {
  if (!parent_) return "/" + name_;
  return parent_->path() + "/" + name_;
}

Behaviour* Object::behaviour(const ClassInfo& cls) const {
  for (const auto& b : behaviours_) {
    if (&b->classInfo() == &cls) return b.get();
  }
  return nullptr;
}

}  // namespace engine
