#pragma once

#include <memory>

namespace engine {

// A reference to a scene object or a behaviour that knows when its target is gone: once the
// target has been destroyed (removed, or its scene or run ended), get() answers nullptr. Slots
// and process-wide references are made of these, so nothing in the app can dangle.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const std::shared_ptr<T>& target) : life_(target), raw_(target.get()) {}  // NOLINT
  // A reference to `raw`, which lives exactly as long as `owner`.
  template <class U>
  Ref(const std::shared_ptr<U>& owner, T* raw) : life_(owner), raw_(raw) {}

  T* get() const { return life_.expired() ? nullptr : raw_; }
  explicit operator bool() const { return get() != nullptr; }
  // True when the reference was never given a target (as opposed to one that is gone).
  bool unset() const { return raw_ == nullptr; }
  void reset() {
    life_.reset();
    raw_ = nullptr;
  }

 private:
  std::weak_ptr<const void> life_;
  T* raw_ = nullptr;
};

}  // namespace engine
