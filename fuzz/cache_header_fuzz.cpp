// The disk cache's reader: any bytes in a cache file are read without a fault, nothing is
// allocated for a level before the file is known to hold it (no allocation much larger than the
// file itself), and the whole read and the read by rows agree on what the file holds.
#include <sanitizer/allocator_interface.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_support.hpp"
#include "render/disk_cache.hpp"

namespace {

// While a read runs, the largest allocation it may make: the file's size and a little for the
// reader's own bookkeeping.
std::size_t allowance = 0;

void onMalloc(const volatile void*, std::size_t size) {
  if (allowance != 0 && size > allowance) {
    std::fprintf(stderr, "cache_header_fuzz: %zu bytes allocated for a file of less\n", size);
    std::abort();
  }
}
void onFree(const volatile void*) {}

const bool hooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!hooked) std::abort();
  const auto file = fuzz::scratchFile("map-0.tex");
  fuzz::writeInput(file, data, size);

  allowance = size + (64 << 10);
  std::vector<render::Image> levels;
  int sw = 0, sh = 0;
  const bool whole = render::DiskCache::read(file, levels, sw, sh);
  std::size_t rowBytes = 0, levelsTold = 0;
  int rw = 0, rh = 0, width = 0;
  const bool byRows = render::DiskCache::readRows(
      file, rw, rh,
      [&](int, int w, int) {
        ++levelsTold;
        width = w;
      },
      [&](int, int, int rows, const std::uint8_t*) {
        rowBytes += static_cast<std::size_t>(rows) * static_cast<std::size_t>(width) * 4;
      });
  allowance = 0;

  if (whole != byRows) std::abort();
  if (!whole) return 0;
  // What was read is all the file holds: its header, each level's size and its bytes.
  std::size_t held = 20;
  for (const auto& level : levels) {
    if (level.width <= 0 || level.height <= 0 || level.width > 16384 || level.height > 16384)
      std::abort();
    if (level.rgba.size() != static_cast<std::size_t>(level.width) * level.height * 4) std::abort();
    held += 8 + level.rgba.size();
  }
  if (held != size || levels.empty() || levels.size() > 16) std::abort();
  if (levelsTold != levels.size() || rowBytes + 20 + 8 * levels.size() != size) std::abort();
  if (rw != sw || rh != sh) std::abort();
  return 0;
}
