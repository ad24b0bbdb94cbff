#include "render/noise.hpp"

#include <algorithm>
#include <cmath>

namespace render {

std::uint32_t hash32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

std::uint32_t hashName(const char* text, std::uint32_t seed) {
  std::uint32_t h = seed;
  for (const char* c = text; *c; ++c) {
    h ^= static_cast<std::uint8_t>(*c);
    h *= 16777619u;
  }
  return hash32(h);
}

glm::vec3 Random::onSphere() {
  const float z = range(-1.0f, 1.0f);
  const float a = range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), z, r * std::sin(a)};
}

namespace {
float lattice(int x, int y, int z, std::uint32_t seed) {
  std::uint32_t h = seed;
  h = hash32(h ^ static_cast<std::uint32_t>(x) * 0x8DA6B343u);
  h = hash32(h ^ static_cast<std::uint32_t>(y) * 0xD8163841u);
  h = hash32(h ^ static_cast<std::uint32_t>(z) * 0xCB1AB31Fu);
  return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}
float smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}
float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
}  // namespace

float valueNoise(glm::vec3 p, std::uint32_t seed) {
  const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  const int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
  const float tx = smooth(p.x - fx), ty = smooth(p.y - fy), tz = smooth(p.z - fz);
  const float c00 = lerp(lattice(x, y, z, seed), lattice(x + 1, y, z, seed), tx);
  const float c10 = lerp(lattice(x, y + 1, z, seed), lattice(x + 1, y + 1, z, seed), tx);
  const float c01 = lerp(lattice(x, y, z + 1, seed), lattice(x + 1, y, z + 1, seed), tx);
  const float c11 = lerp(lattice(x, y + 1, z + 1, seed), lattice(x + 1, y + 1, z + 1, seed), tx);
  return lerp(lerp(c00, c10, ty), lerp(c01, c11, ty), tz);
}

float fbm(glm::vec3 p, int octaves, std::uint32_t seed) {
  float sum = 0.0f, amplitude = 0.5f, norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * valueNoise(p, seed + static_cast<std::uint32_t>(i) * 101u);
    norm += amplitude;
    amplitude *= 0.5f;
    p = p * 2.03f + glm::vec3(17.1f, 3.7f, 9.3f);
  }
  return sum / norm;
}

}  // namespace render
