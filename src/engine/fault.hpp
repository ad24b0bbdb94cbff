#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// A step met something it needs that is not there: an empty slot, a slot whose object is gone,
// a missing part or service. The engine ends the one operation or step that raised it, reports
// it, and carries on.
class Fault : public std::runtime_error {
 public:
  // runtime_error copies its message whatever it is given: taken by reference, not by value.
  explicit Fault(const std::string& what, std::string slot = {})
      : std::runtime_error(what), slot_(std::move(slot)) {}
  // The slot whose use faulted; empty for faults that are not about a slot.
  const std::string& slot() const { return slot_; }

 private:
  std::string slot_;
};

}  // namespace engine
