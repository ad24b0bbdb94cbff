#include "platform/desktop/software_gl.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#ifdef __linux__
#include <sched.h>
#endif

namespace platform {

void chooseSoftwareRasteriserThreads() {
#ifdef __linux__
  const char* asked = std::getenv("LP_NUM_THREADS");
  if (asked && *asked) return;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return;
  // Mesa draws with at most 32 threads.
  const int threads = std::clamp(CPU_COUNT(&cores) + 1, 2, 32);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
#endif
}

}  // namespace platform
