#pragma once

#include <cstdint>
#include <random>

namespace monkey {

// Random choices that a seed reproduces on every standard library: the engine is the standard's
// exactly specified mt19937_64, and the distributions are ours, since the library's own are
// free to differ from one implementation to the next.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  // A whole number in [0, n), without the bias of a plain modulo; 0 when n is 0.
  std::uint64_t below(std::uint64_t n) {
    if (n == 0) return 0;
    // Draws above the largest multiple of n are thrown back.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x = engine_();
    while (x >= limit) x = engine_();
    return x % n;
  }
  // A whole number in [lo, hi].
  int between(int lo, int hi) {
    return lo + static_cast<int>(below(static_cast<std::uint64_t>(hi - lo) + 1));
  }
  // A number in [0, 1) from the top 53 bits of one draw.
  double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  float real(float lo, float hi) { return lo + static_cast<float>(unit()) * (hi - lo); }
  bool chance(double p) { return unit() < p; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace monkey
