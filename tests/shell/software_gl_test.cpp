// How many threads the window asks Mesa's software rasteriser for: one more than the cores this
// process may run on, unless the reader has said.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/desktop/software_gl.hpp"

namespace {

TEST(SoftwareRasteriserThreads, OneMoreThanTheCoresOnlyWhereTheReaderHasNotChosen) {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
  // Mesa draws with at most 32.
  const std::string expected = std::to_string(std::min(CPU_COUNT(&cores) + 1, 32));
  for (const char* before : {static_cast<const char*>(nullptr), ""}) {
    if (before) {
      setenv("LP_NUM_THREADS", before, 1);
    } else {
      unsetenv("LP_NUM_THREADS");
    }
    platform::chooseSoftwareRasteriserThreads();
    const char* now = std::getenv("LP_NUM_THREADS");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::string(now), expected) << (before ? "set empty" : "unset");
  }
  setenv("LP_NUM_THREADS", "7", 1);
  platform::chooseSoftwareRasteriserThreads();
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "7");
  unsetenv("LP_NUM_THREADS");
}

}  // namespace
