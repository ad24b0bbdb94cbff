#pragma once
// Seeded, platform-independent randomness and noise for the generated surfaces. The standard
// library's distributions differ between implementations, so every draw here is our own: the
// same seed gives the same map on every machine.

#include <array>
#include <cstdint>
#include <string_view>

namespace assets {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator*(Vec3 a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline double dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// SplitMix64: tiny, fast and well mixed, which is all a map needs.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform();                      // [0, 1)
  double uniform(double lo, double hi);  // [lo, hi)
  Vec3 onSphere();                       // a uniformly spread unit vector

 private:
  std::uint64_t state_;
};

// A seed from a body's name, so that each body keeps its own surface whatever else changes.
std::uint64_t seedOf(std::string_view name);

// Gradient noise in three dimensions, about [-1, 1]. Sampled on the unit sphere it gives maps
// without a seam at the date line or a pinch at the poles.
class Noise {
 public:
  explicit Noise(std::uint64_t seed);
  double at(Vec3 p) const;
  // Sum of `octaves` layers, each twice as fine and `gain` as strong as the one before.
  double fbm(Vec3 p, int octaves, double gain = 0.5) const;
  // Ridged layers: sharp crests where the noise crosses zero, for cliffs and ridges.
  double ridged(Vec3 p, int octaves, double gain = 0.5) const;

 private:
  std::array<std::uint8_t, 512> perm_{};
};

// Distance to the nearest and second-nearest of random points one per unit cell (Worley),
// for plates, pits and thumbprint dimples.
struct Cells {
  double f1 = 0, f2 = 0;
};
Cells cells(Vec3 p, std::uint64_t seed);

double smoothstep(double edge0, double edge1, double x);

}  // namespace assets
