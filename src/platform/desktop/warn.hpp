#pragma once

#include <functional>
#include <string>

namespace platform {

// Where the desktop services report what the reader need not see: the log.
using Warn = std::function<void(const std::string&)>;

// Writes "orrery: warning: MESSAGE" to standard error.
void warnOnStderr(const std::string& message);

}  // namespace platform
