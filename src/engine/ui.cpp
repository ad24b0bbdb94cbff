#include "engine/ui.hpp"

#include "engine/world.hpp"

namespace engine {

void setPicture(const SlotBase& slot, const std::string& picture) {
  Object& o = slot.require();
  if (!o.image) slotFault(slot, "has no image");
  o.image->picture = picture;
  o.world().observer().pictureChanged(o, picture);
}

void setAnimatorEnabled(const SlotBase& slot, bool enabled) {
  Object& o = slot.require();
  if (!o.animator) slotFault(slot, "has no animation controller");
  o.animator->enabled = enabled;
  o.world().observer().animatorEnabled(o, enabled);
}

}  // namespace engine
