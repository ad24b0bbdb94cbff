#pragma once

// The process's own resident memory, from /proc/self/status, in kB: header-only, so that the
// small tools that measure a bare window read it as the app does.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace platform {

// The value of one line of /proc/self/status ("VmRSS", "VmHWM"), in kB; -1 where there is none.
inline long processStatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(in, line)) {
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') {
      return std::strtol(line.c_str() + n + 1, nullptr, 10);
    }
  }
  return -1;
}

inline long residentKb() {
  return processStatusKb("VmRSS");
}
inline long peakResidentKb() {
  return processStatusKb("VmHWM");
}

}  // namespace platform
