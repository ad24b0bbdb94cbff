// Every slot a behaviour declares is filled: an empty one faults the first time it is used.
#include <algorithm>

#include "app/check/findings.hpp"
#include "engine/binding.hpp"

namespace orrery::check {

void checkSlots(const Content& content, Findings& out) {
  for (const Scene& s : content.scenes) {
    for (std::size_t i = 0; i < s.desc->objects.size(); ++i) {
      for (const auto& b : s.desc->objects[i].behaviours) {
        for (const engine::SlotInfo& slot : b.cls->slots) {
          const bool filled = std::any_of(b.slots.begin(), b.slots.end(),
                                          [&](const auto& f) { return f.first == &slot; });
          if (filled) continue;
          out.push_back(
              {s.file, objectPath(*s.desc, i), b.cls->name + "'s slot " + slot.name + " is empty"});
        }
      }
    }
  }
}

}  // namespace orrery::check
