#include "noise.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::uniform() {
  return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double Rng::uniform(double lo, double hi) {
  return lo + (hi - lo) * uniform();
}

Vec3 Rng::onSphere() {
  const double z = uniform(-1.0, 1.0);
  const double a = uniform(0.0, 2.0 * std::numbers::pi);
  const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

std::uint64_t seedOf(std::string_view name) {
  std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

Noise::Noise(std::uint64_t seed) {
  std::array<std::uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
  Rng rng(seed);
  for (int i = 255; i > 0; --i) std::swap(p[i], p[rng.next() % static_cast<unsigned>(i + 1)]);
  for (int i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

namespace {

double fade(double t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}
double lerp(double a, double b, double t) {
  return a + t * (b - a);
}

// Ken Perlin's twelve edge directions of a cube, padded to sixteen, as a table: a branch per
// corner would cost more than the rest of the sample.
constexpr double kGrad[16][3] = {
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
    {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}, {1, 1, 0}, {0, -1, 1}, {-1, 1, 0}, {0, -1, -1}};

inline double grad(int hash, double x, double y, double z) {
  const double* g = kGrad[hash & 15];
  return g[0] * x + g[1] * y + g[2] * z;
}

}  // namespace

double Noise::at(Vec3 p) const {
  const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  const int X = static_cast<int>(fx) & 255, Y = static_cast<int>(fy) & 255,
            Z = static_cast<int>(fz) & 255;
  const double x = p.x - fx, y = p.y - fy, z = p.z - fz;
  const double u = fade(x), v = fade(y), w = fade(z);
  const int A = perm_[X] + Y, AA = perm_[A] + Z, AB = perm_[A + 1] + Z;
  const int B = perm_[X + 1] + Y, BA = perm_[B] + Z, BB = perm_[B + 1] + Z;
  return lerp(
      lerp(lerp(grad(perm_[AA], x, y, z), grad(perm_[BA], x - 1, y, z), u),
           lerp(grad(perm_[AB], x, y - 1, z), grad(perm_[BB], x - 1, y - 1, z), u), v),
      lerp(lerp(grad(perm_[AA + 1], x, y, z - 1), grad(perm_[BA + 1], x - 1, y, z - 1), u),
           lerp(grad(perm_[AB + 1], x, y - 1, z - 1), grad(perm_[BB + 1], x - 1, y - 1, z - 1), u),
           v),
      w);
}

double Noise::fbm(Vec3 p, int octaves, double gain) const {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * at(p);
    norm += amp;
    amp *= gain;
    // An odd offset each octave keeps the lattices of the layers from lining up.
    p = p * 2.03 + Vec3{17.1, 5.3, 11.7};
  }
  return sum / norm;
}

double Noise::ridged(Vec3 p, int octaves, double gain) const {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    const double r = 1.0 - std::abs(at(p));
    sum += amp * r * r;
    norm += amp;
    amp *= gain;
    p = p * 2.03 + Vec3{3.7, 19.3, 7.1};
  }
  return sum / norm;
}

Cells cells(Vec3 p, std::uint64_t seed) {
  const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y)),
            cz = static_cast<int>(std::floor(p.z));
  Cells c{1e9, 1e9};
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const auto key = static_cast<std::uint64_t>(cx + dx) * 73856093ull ^
                         static_cast<std::uint64_t>(cy + dy) * 19349663ull ^
                         static_cast<std::uint64_t>(cz + dz) * 83492791ull;
        Rng rng(seed ^ key);
        const Vec3 q{cx + dx + rng.uniform(), cy + dy + rng.uniform(), cz + dz + rng.uniform()};
        const Vec3 d{q.x - p.x, q.y - p.y, q.z - p.z};
        const double dist = dot(d, d);
        if (dist < c.f1) {
          c.f2 = c.f1;
          c.f1 = dist;
        } else if (dist < c.f2) {
          c.f2 = dist;
        }
      }
    }
  }
  c.f1 = std::sqrt(c.f1);
  c.f2 = std::sqrt(c.f2);
  return c;
}

double smoothstep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

}  // namespace assets
