#include "engine/slot.hpp"

namespace engine {

void slotFault(const SlotBase& slot, const std::string& what) {
  throw Fault(std::string(slot.name()) + " " + what, slot.name());
}

void SlotBase::missing() const {
  slotFault(*this, ref_.unset() ? "is empty" : "references an object that no longer exists");
}

const std::string& Picture::require() const {
  if (picture_.empty()) throw Fault(std::string(name_) + " is empty", name_);
  return picture_;
}

void show(const SlotBase& slot) {
  slot.require().setActive(true);
}
void hide(const SlotBase& slot) {
  slot.require().setActive(false);
}

void show(std::initializer_list<const SlotBase*> slots) {
  for (const SlotBase* s : slots) show(*s);
}
void hide(std::initializer_list<const SlotBase*> slots) {
  for (const SlotBase* s : slots) hide(*s);
}

}  // namespace engine
