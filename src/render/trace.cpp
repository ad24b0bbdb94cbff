#include "render/trace.hpp"

#include <cstdio>
#include <cstdlib>

namespace render {

bool tracing() {
  static const bool on = [] {
    const char* v = std::getenv("ORRERY_TRACE");
    return v && *v && *v != '0';
  }();
  return on;
}

bool tracingFrames() {
  static const bool on = [] {
    const char* v = std::getenv("ORRERY_TRACE_FRAMES");
    return v && *v && *v != '0';
  }();
  return on;
}

void traceLine(std::string_view name, double ms) {
  std::fprintf(stderr, "orrery: trace: %.*s %.1f ms\n", static_cast<int>(name.size()), name.data(),
               ms);
}

}  // namespace render
