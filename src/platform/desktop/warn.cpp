#include "platform/desktop/warn.hpp"

#include <iostream>

namespace platform {

void warnOnStderr(const std::string& message) {
  std::cerr << "orrery: warning: " << message << "\n";
}

}  // namespace platform
