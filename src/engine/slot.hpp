#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>

#include "engine/fault.hpp"
#include "engine/object.hpp"
#include "engine/ref.hpp"

namespace engine {

// What a slot references: a scene object, a part of one, another behaviour, or a picture.
enum class SlotKind { Object, Label, Button, Animator, Picture, Behaviour };

// A public field of a behaviour that the scene content fills with a reference; the code reads
// it and never assigns it. Using a slot that is empty, or whose object no longer exists,
// raises a Fault that names the slot.
class SlotBase {
 public:
  // The referenced object, or nullptr when the slot is empty or its object is gone.
  Object* object() const { return ref_.get(); }
  // The referenced object; faults when there is none.
  Object& require() const {
    if (Object* o = ref_.get()) return *o;
    missing();
  }
  const char* name() const { return name_; }

 private:
  [[noreturn]] void missing() const;
  friend struct SlotAccess;
  Ref<Object> ref_;
  const char* name_ = "?";
};

// Lets the engine fill slots; nothing else assigns them.
struct SlotAccess {
  static void fill(SlotBase& slot, const std::shared_ptr<Object>& target) { slot.ref_ = target; }
  static void clear(SlotBase& slot) { slot.ref_.reset(); }
  static void name(SlotBase& slot, const char* name) { slot.name_ = name; }
};

[[noreturn]] void slotFault(const SlotBase& slot, const std::string& what);

template <class T>
class Slot : public SlotBase {
 public:
  static constexpr SlotKind kind = [] {
    if constexpr (std::is_same_v<T, Object>)
      return SlotKind::Object;
    else if constexpr (std::is_same_v<T, Label>)
      return SlotKind::Label;
    else if constexpr (std::is_same_v<T, Button>)
      return SlotKind::Button;
    else if constexpr (std::is_same_v<T, Animator>)
      return SlotKind::Animator;
    else
      return SlotKind::Behaviour;
  }();
  using Target = T;

  // The referenced object, part or behaviour; faults when it is missing.
  T& operator*() const {
    Object& o = require();
    if constexpr (kind == SlotKind::Object) {
      return o;
    } else if constexpr (kind == SlotKind::Label) {
      if (!o.label) slotFault(*this, "has no text label");
      return *o.label;
    } else if constexpr (kind == SlotKind::Button) {
      if (!o.button) slotFault(*this, "has no button");
      return *o.button;
    } else if constexpr (kind == SlotKind::Animator) {
      if (!o.animator) slotFault(*this, "has no animation controller");
      return *o.animator;
    } else {
      T* b = o.behaviour<T>();
      if (!b) slotFault(*this, "carries no behaviour of the expected class");
      return *b;
    }
  }
  T* operator->() const { return &**this; }
};

// A slot that names a picture resource.
class Picture {
 public:
  const std::string& require() const;
  const char* slotName() const { return name_; }
  const std::string& value() const { return picture_; }

 private:
  friend struct PictureAccess;
  std::string picture_;
  const char* name_ = "?";
};

struct PictureAccess {
  static void fill(Picture& p, std::string picture) { p.picture_ = std::move(picture); }
  static void name(Picture& p, const char* name) { p.name_ = name; }
};

// show X / hide X: the only state change of the screens. Both fault on an empty slot.
void show(const SlotBase& slot);
void hide(const SlotBase& slot);
// The same for several slots, in the order given; a fault stops at the slot that raised it,
// leaving the ones before it set.
void show(std::initializer_list<const SlotBase*> slots);
void hide(std::initializer_list<const SlotBase*> slots);

}  // namespace engine
