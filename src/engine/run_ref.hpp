#pragma once

#include <memory>

#include "engine/object.hpp"
#include "engine/ref.hpp"
#include "engine/world.hpp"

namespace engine {

// A process-wide reference: shared by every scene of one run, and empty again when the next
// run begins. Unlike a slot it stays set when its target's scene is replaced, so code that
// only needs to know that a target was set in this run (and not the target itself) keeps
// working; get() still answers nullptr once the target is gone.
template <class T>
class RunRef {
 public:
  void set(T& target) {
    ref_ = target.ref(&target);
    run_ = target.world().runToken();
  }
  // Set during the current run.
  bool isSet() const { return !run_.expired(); }
  T* get() const { return isSet() ? ref_.get() : nullptr; }

 private:
  Ref<T> ref_;
  std::weak_ptr<const void> run_;
};

}  // namespace engine
