#pragma once

#include <string>

#include "engine/fault.hpp"

namespace engine {

// A platform service a behaviour needs; faults when the host provides none.
template <class T>
T& require(T* service, const char* what) {
  if (!service) throw Fault(std::string("this platform has no ") + what);
  return *service;
}

}  // namespace engine
