#pragma once

#include <string_view>

namespace engine {

class Object;

// What the engine reports as it runs. The driver prints these as events; the desktop host logs
// faults and load failures and ignores the rest.
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void loadRequested(std::string_view /*scene*/) {}
  virtual void loaded(std::string_view /*scene*/) {}
  virtual void loadFailed(std::string_view /*scene*/, std::string_view /*why*/) {}
  // `in` is "CLASS.OP" or "CLASS.point"; `slot` is empty for faults not about a slot.
  virtual void fault(std::string_view /*in*/, std::string_view /*slot*/,
                     std::string_view /*what*/) {}
  virtual void delayedCall(std::string_view /*op*/) {}
  virtual void removed(const Object& /*object*/) {}
  virtual void pictureChanged(const Object& /*object*/, std::string_view /*picture*/) {}
  virtual void animatorEnabled(const Object& /*object*/, bool /*enabled*/) {}
  virtual void musicStarted(const Object& /*object*/) {}
};

}  // namespace engine
