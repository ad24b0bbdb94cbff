#pragma once

#include <string>

#include "engine/slot.hpp"

namespace engine {

// Changes to the user-interface parts that the platform should hear about. Each faults,
// naming the slot, when the slot's object lacks the part.

// Replaces the picture of the image on the slot's object.
void setPicture(const SlotBase& slot, const std::string& picture);
// Enables or disables the animation controller on the slot's object.
void setAnimatorEnabled(const SlotBase& slot, bool enabled);

}  // namespace engine
