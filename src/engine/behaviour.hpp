#pragma once

#include <memory>
#include <string_view>

#include "engine/ref.hpp"

namespace engine {

class Object;
class World;
struct ClassInfo;

// The class information of a behaviour type, set when the type registers (binding.hpp).
template <class T>
struct ClassOf {
  static inline const ClassInfo* info = nullptr;
};

// Base of every behaviour: the engine's only hook into the app's classes. A behaviour is
// attached to one scene object, its host, and is called at the points its class declares in
// its binding (creation, start, every frame, pointer down, pointer drag). Behaviours never
// derive from one another.
class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour() = default;

  Object& host() const { return *host_; }
  World& world() const;
  const ClassInfo& classInfo() const { return *class_; }
  bool created() const { return created_; }
  bool started() const { return started_; }

  // A reference to this behaviour that empties itself when the behaviour is destroyed. A
  // behaviour lives exactly as long as its host, whose life the reference follows.
  template <class T>
  Ref<T> ref(T* self) const;

 protected:
  // Asks the engine to call one of this behaviour's own operations, by name, after a delay.
  // Each request schedules one call; a call is dropped if the behaviour is destroyed first.
  void invoke(std::string_view op, float seconds);

 private:
  friend class World;
  Object* host_ = nullptr;
  const ClassInfo* class_ = nullptr;
  bool created_ = false;
  bool started_ = false;
};

}  // namespace engine
