#include "rings.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace assets {

namespace {

std::uint8_t toByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(v * 255.0 + 0.5, 0.0, 255.0));
}

// Adds a straight-alpha layer of colour `c` and coverage `a` over what a pixel holds.
void over(std::uint8_t* p, double r, double g, double b, double a) {
  a = std::clamp(a, 0.0, 1.0);
  const double da = p[3] / 255.0;
  const double oa = a + da * (1.0 - a);
  if (oa <= 0.0) return;
  const auto mix = [&](std::uint8_t dst, double src) {
    return toByte((src * a + dst / 255.0 * da * (1.0 - a)) / oa);
  };
  p[0] = mix(p[0], r);
  p[1] = mix(p[1], g);
  p[2] = mix(p[2], b);
  p[3] = toByte(oa);
}

}  // namespace

Image ringStrip(const Image& profile, int rows) {
  Image out(profile.width, rows, 4);
  for (int x = 0; x < profile.width; ++x) {
    // Average the profile's rows: some packages store two slightly different ones.
    std::array<double, 4> sum{};
    for (int y = 0; y < profile.height; ++y) {
      const std::uint8_t* p = profile.at(x, y);
      for (int c = 0; c < 4; ++c) sum[c] += c < profile.channels ? p[c] : 255;
    }
    for (int y = 0; y < rows; ++y) {
      for (int c = 0; c < 4; ++c) {
        out.at(x, y)[c] = static_cast<std::uint8_t>(sum[c] / profile.height + 0.5);
      }
    }
  }
  return out;
}

Image uranusRings(int width) {
  struct Ring {
    double radius, width, depth;  // km, km, normal optical depth
  };
  // Radii and widths from stellar occultations and Voyager 2; depths rounded.
  static constexpr std::array<Ring, 10> rings = {{{41837, 1.6, 0.3},
                                                  {42234, 2.2, 0.5},
                                                  {42571, 2.4, 0.3},
                                                  {44718, 7.1, 0.4},
                                                  {45661, 8.2, 0.3},
                                                  {47176, 1.6, 0.4},
                                                  {47627, 3.8, 1.5},
                                                  {48300, 6.1, 0.5},
                                                  {50023, 2.0, 0.1},
                                                  {51149, 58.0, 1.2}}};
  Image out(width, 4, 4);
  const double kmPerPixel = (kUranusRingsOuterKm - kUranusRingsInnerKm) / width;
  for (int x = 0; x < width; ++x) {
    const double r0 = kUranusRingsInnerKm + x * kmPerPixel, r1 = r0 + kmPerPixel;
    std::uint8_t px[4] = {0, 0, 0, 0};
    // The zeta ring: a faint sheet of dust inside ring 6.
    if (r1 > 37850 && r0 < 41350) over(px, 0.45, 0.45, 0.47, 0.06);
    for (const auto& ring : rings) {
      const double drawn = std::max(ring.width, 1.5 * kmPerPixel);
      const double lo = ring.radius - drawn / 2, hi = ring.radius + drawn / 2;
      const double covered = std::max(0.0, std::min(r1, hi) - std::max(r0, lo)) / kmPerPixel;
      if (covered <= 0) continue;
      const double opacity = 1.0 - std::exp(-2.0 * ring.depth);
      const double thinning = std::max(0.4, ring.width / drawn);
      over(px, 0.55, 0.55, 0.57, opacity * thinning * covered);
    }
    for (int y = 0; y < 4; ++y) std::copy(px, px + 4, out.at(x, y));
  }
  return out;
}

Image kuiperBelt(Size size, double faintness, std::uint64_t seed) {
  constexpr double inner = 30.0, outer = 55.0;
  const auto density = [](double au) {
    const double scattered = 0.25 * smoothstep(30.0, 34.0, au) * (1.0 - smoothstep(50.0, 55.0, au));
    const double plutinos = 0.7 * std::exp(-std::pow((au - 39.4) / 0.9, 2.0));
    const double classical = smoothstep(41.0, 43.0, au) * (1.0 - smoothstep(47.3, 48.3, au));
    return scattered + plutinos + classical;
  };
  Rng rng(seed);
  const Noise clumps(rng.next());
  Image out(size.width, size.height, 4);
  const double auPerColumn = (outer - inner) / size.width;
  for (int y = 0; y < size.height; ++y) {
    const double angle = 2.0 * std::numbers::pi * (y + 0.5) / size.height;
    for (int x = 0; x < size.width; ++x) {
      const double au = inner + (x + 0.5) * auPerColumn;
      // Noise sampled in the ring's plane, so that clumps are round and wrap around v.
      const Vec3 p{au * std::cos(angle) / 6.0, au * std::sin(angle) / 6.0, 0.0};
      const double haze = density(au) * (0.6 + 0.4 * clumps.fbm(p, 4));
      std::uint8_t* px = out.at(x, y);
      px[0] = 200;
      px[1] = 205;
      px[2] = 220;
      px[3] = toByte(0.22 * faintness * haze);
    }
  }
  // Specks: single bodies, picked where the belt is dense, a little red as these bodies are.
  const int specks = size.width * size.height / 90;
  for (int placed = 0; placed < specks;) {
    const double au = rng.uniform(inner, outer);
    if (rng.uniform() * 1.7 > density(au)) continue;
    ++placed;
    const double v = rng.uniform();
    const double radiusAu = rng.uniform(0.05, 0.16);
    const double bright = rng.uniform(0.35, 1.0) * faintness;
    const double red = rng.uniform(0.0, 0.25);
    // A round speck in the plane spans more columns than rows: rows run round the ring.
    const double cx = (au - inner) / auPerColumn, cy = v * size.height;
    const double rx = radiusAu / auPerColumn;
    const double ry = radiusAu / (2.0 * std::numbers::pi * au / size.height);
    for (int dy = static_cast<int>(-std::ceil(ry)) - 1; dy <= std::ceil(ry) + 1; ++dy) {
      for (int dx = static_cast<int>(-std::ceil(rx)) - 1; dx <= std::ceil(rx) + 1; ++dx) {
        const int x = static_cast<int>(cx) + dx;
        if (x < 0 || x >= size.width) continue;
        const int y = ((static_cast<int>(cy) + dy) % size.height + size.height) % size.height;
        const double ex = (x + 0.5 - cx) / std::max(rx, 0.7);
        const double ey = (static_cast<int>(cy) + dy + 0.5 - cy) / std::max(ry, 0.7);
        const double fall = std::exp(-2.0 * (ex * ex + ey * ey));
        if (fall < 0.02) continue;
        over(out.at(x, y), 0.95, 0.9 - red, 0.85 - 1.5 * red, bright * fall);
      }
    }
  }
  return out;
}

Image oortCloud(Size size, std::uint64_t seed) {
  Rng rng(seed);
  const Noise haze(rng.next()), wisps(rng.next());
  Image out(size.width, size.height, 4);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const Vec3 p = directionOf(x, y, size);
      // The inner cloud is flattened towards the plane of the planets.
      const double flatten = 0.7 + 0.3 * (1.0 - p.z * p.z);
      const double h =
          smoothstep(-0.2, 0.6, haze.fbm(p * 2.0, 5)) * (0.7 + 0.3 * wisps.ridged(p * 4.0, 3));
      std::uint8_t* px = out.at(x, y);
      px[0] = 190;
      px[1] = 208;
      px[2] = 255;
      px[3] = toByte((0.03 + 0.12 * h) * flatten);
    }
  }
  const int comets = size.width * size.height / 200;
  for (int i = 0; i < comets; ++i) {
    const Vec3 c = rng.onSphere();
    const double radius = rng.uniform(0.6, 1.6) * std::numbers::pi / size.height;
    const double bright = rng.uniform(0.3, 0.9);
    forEachNear(size, c, radius * 2.0, [&](int x, int y, double cosA) {
      const double d = std::acos(std::min(1.0, cosA)) / radius;
      over(out.at(x, y), 0.92, 0.95, 1.0, bright * std::exp(-2.0 * d * d));
    });
  }
  return out;
}

}  // namespace assets
