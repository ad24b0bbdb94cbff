// Map conversion and generation: sizes, the wrap of longitude, normal-map orientation, and the
// generated surfaces and rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "image.hpp"
#include "normals.hpp"
#include "rings.hpp"
#include "surfaces.hpp"

namespace {

using assets::Image;
using assets::Size;

TEST(FitWithin, ShrinksToTheLimitKeepingAspectAndNeverEnlarges) {
  struct Case {
    Size source, limit, expected;
  };
  const Case cases[] = {
      {{4096, 2048}, {2048, 1024}, {2048, 1024}},  // the Moon's 4k map
      {{512, 256}, {2048, 1024}, {512, 256}},      // small maps stay as they are
      {{2048, 1024}, {1024, 512}, {1024, 512}},    // normal maps
      {{1500, 1500}, {2048, 1024}, {1024, 1024}},  // height binds
      {{1000, 1000}, {2048, 1024}, {1000, 1000}},  // fits already
      {{8192, 100}, {2048, 1024}, {2048, 25}},     // width binds
      {{5000, 3}, {2048, 1024}, {2048, 1}},        // never below one pixel
      {{0, 10}, {2048, 1024}, {0, 0}},
  };
  for (const auto& c : cases) {
    const Size got = assets::fitWithin(c.source, c.limit);
    EXPECT_EQ(got, c.expected) << c.source.width << "x" << c.source.height;
    EXPECT_LE(got.width, c.limit.width);
    EXPECT_LE(got.height, c.limit.height);
  }
}

TEST(Resized, WrapsAcrossTheDateLineButNotOverThePoles) {
  // A bright first column and a bright top row in a dark map: shrinking must carry the column
  // into the last one (its neighbour across 180 degrees) but the top row not into the bottom.
  Image map(64, 32, 3);
  for (int y = 0; y < 32; ++y) std::fill_n(map.at(0, y), 3, 255);
  for (int x = 0; x < 64; ++x) std::fill_n(map.at(x, 0), 3, 255);
  const Image small = assets::resized(map, {16, 8});
  const int middle = 4;
  EXPECT_GT(small.at(15, middle)[0], 20) << "no wrap in longitude";
  EXPECT_GT(small.at(0, middle)[0], 20);
  EXPECT_EQ(small.at(8, middle)[0], 0);
  EXPECT_EQ(small.at(8, 7)[0], 0) << "the north edge leaked into the south";
}

TEST(NormalMap, FlatIsStraightUpAndSlopesTiltAwayFromTheRise) {
  assets::Field flat(32, 16);
  const Image up = assets::normalMap(flat, 4.0);
  EXPECT_EQ(up.at(5, 8)[0], 128);
  EXPECT_EQ(up.at(5, 8)[1], 128);
  EXPECT_EQ(up.at(5, 8)[2], 255);

  // Ground rising to the east leans the normal west (red below half); rising to the north
  // (towards the top row) leans it south (green below half).
  assets::Field east(32, 16), north(32, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      east.at(x, y) = 0.05f * static_cast<float>(x);
      north.at(x, y) = -0.05f * static_cast<float>(y);
    }
  }
  const Image e = assets::normalMap(east, 4.0), n = assets::normalMap(north, 4.0);
  EXPECT_LT(e.at(10, 8)[0], 120);
  EXPECT_NEAR(e.at(10, 8)[1], 128, 1);
  EXPECT_LT(n.at(10, 8)[1], 120);
  EXPECT_NEAR(n.at(10, 8)[0], 128, 1);
}

double spread(const Image& im) {
  std::vector<double> l;
  for (int y = 0; y < im.height; ++y) {
    for (int x = 0; x < im.width; ++x)
      l.push_back(im.at(x, y)[0] + im.at(x, y)[1] + im.at(x, y)[2]);
  }
  const auto count = static_cast<double>(l.size());
  const double mean = std::accumulate(l.begin(), l.end(), 0.0) / count;
  double var = 0;
  for (double v : l) var += (v - mean) * (v - mean);
  return std::sqrt(var / count) / 3.0;
}

// The mean step between horizontal neighbours, and the step across the date line.
std::pair<double, double> steps(const Image& im) {
  double inner = 0, seam = 0;
  for (int y = 0; y < im.height; ++y) {
    for (int x = 0; x + 1 < im.width; ++x) inner += std::abs(im.at(x + 1, y)[1] - im.at(x, y)[1]);
    seam += std::abs(im.at(0, y)[1] - im.at(im.width - 1, y)[1]);
  }
  return {inner / (im.height * (im.width - 1)), seam / im.height};
}

TEST(GeneratedSurfaces, AreRepeatableTexturedAndSeamless) {
  const Size size{128, 64};
  std::vector<std::vector<std::uint8_t>> seen;
  for (const auto& name : assets::surfaceNames()) {
    SCOPED_TRACE(name);
    const auto a = assets::generateSurface(name, size);
    const auto b = assets::generateSurface(name, size);
    ASSERT_EQ(a.colour.size(), size);
    EXPECT_EQ(a.colour.pixels, b.colour.pixels) << "not deterministic";
    EXPECT_GT(spread(a.colour), 3.0) << "flat";
    const auto [inner, seam] = steps(a.colour);
    EXPECT_LT(seam, 3.0 * inner + 2.0) << "a seam at the date line";
    for (const auto& other : seen) EXPECT_NE(a.colour.pixels, other) << "same as another body";
    seen.push_back(a.colour.pixels);
  }
  EXPECT_THROW(assets::generateSurface("no-such-body", size), std::invalid_argument);
}

TEST(Rings, UranusRingsSitAtTheirMeasuredRadii) {
  const int width = 1500;  // 10 km a column
  const Image rings = assets::uranusRings(width);
  const auto alphaAt = [&](double km) {
    const double u = (km - assets::kUranusRingsInnerKm) /
                     (assets::kUranusRingsOuterKm - assets::kUranusRingsInnerKm);
    return rings.at(static_cast<int>(u * width), 1)[3];
  };
  EXPECT_GT(alphaAt(51149), 180) << "epsilon, the broad dense ring";
  EXPECT_GT(alphaAt(47627), 60) << "gamma";
  EXPECT_GT(alphaAt(44718), 60) << "alpha";
  EXPECT_EQ(alphaAt(46400), 0) << "the gap between beta and eta";
  EXPECT_EQ(alphaAt(50600), 0) << "between lambda and epsilon";
  EXPECT_LT(alphaAt(39000), 40) << "only faint dust inside ring 6";
}

TEST(Rings, KuiperBeltIsDensestInTheClassicalBelt) {
  const Image belt = assets::kuiperBelt({250, 256}, 1.0, 7);  // 0.1 AU a column
  const auto meanAlpha = [&](double au) {
    const int x = static_cast<int>((au - 30.0) / 0.1);
    double sum = 0;
    for (int y = 0; y < belt.height; ++y) sum += belt.at(x, y)[3];
    return sum / belt.height;
  };
  EXPECT_GT(meanAlpha(45.0), 2.0 * meanAlpha(33.0));
  EXPECT_GT(meanAlpha(45.0), 2.0 * meanAlpha(52.0)) << "no edge past 48 AU";
  EXPECT_LT(meanAlpha(30.05), 5.0);
}

}  // namespace
