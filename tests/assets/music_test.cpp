// The generated music: a whole loop, neither silent nor clipped, with no click where it repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "music.hpp"

namespace {

assets::MusicSettings shortLoop() {
  assets::MusicSettings s;
  s.sampleRate = 22050;
  s.seconds = 12.0;  // four chords of three seconds: every part of the score still plays
  return s;
}

TEST(Music, LoopIsWholeLoudEnoughAndBelowFullScale) {
  const auto s = shortLoop();
  const auto samples = assets::renderAmbience(s);
  ASSERT_EQ(samples.size(), 2u * 12u * 22050u);
  double peak = 0, sum = 0;
  for (float v : samples) {
    peak = std::max(peak, static_cast<double>(std::abs(v)));
    sum += static_cast<double>(v) * v;
  }
  EXPECT_NEAR(peak, s.peak, 1e-4);
  EXPECT_GT(std::sqrt(sum / static_cast<double>(samples.size())), 0.05) << "nearly silent";
  EXPECT_EQ(samples, assets::renderAmbience(s)) << "not deterministic";
}

TEST(Music, RepeatsWithoutAJumpAtTheSeam) {
  const auto samples = assets::renderAmbience(shortLoop());
  const std::size_t frames = samples.size() / 2;
  for (std::size_t c = 0; c < 2; ++c) {
    SCOPED_TRACE(c == 0 ? "left" : "right");
    double largest = 0, total = 0;
    for (std::size_t i = 1; i < frames; ++i) {
      const double step = std::abs(samples[2 * i + c] - samples[2 * (i - 1) + c]);
      largest = std::max(largest, step);
      total += step;
    }
    const double mean = total / static_cast<double>(frames - 1);
    // From the last sample back to the first is one more step of the same smooth signal.
    const double seam = std::abs(samples[c] - samples[2 * (frames - 1) + c]);
    EXPECT_LE(seam, largest);
    EXPECT_LT(seam, 4.0 * mean) << "a click where the loop repeats";
  }
}

}  // namespace
