#pragma once

// Section times on standard error while ORRERY_TRACE is set: where a slow start or frame goes,
// read without a profiler. Costs one branch when unset.

#include <chrono>
#include <string_view>

namespace render {

bool tracing();
// ORRERY_TRACE_FRAMES: each frame waits for its parts to be drawn, to time them apart.
bool tracingFrames();
// One line "orrery: trace: NAME 12.3 ms".
void traceLine(std::string_view name, double ms);

class TraceSection {
 public:
  explicit TraceSection(std::string_view name) : name_(name) {
    if (tracing()) start_ = std::chrono::steady_clock::now();
  }
  ~TraceSection() {
    if (tracing()) {
      traceLine(name_,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
                    .count());
    }
  }
  TraceSection(const TraceSection&) = delete;
  TraceSection& operator=(const TraceSection&) = delete;

 private:
  std::string_view name_;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace render
