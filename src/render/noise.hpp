#pragma once

// Deterministic pseudo-random numbers and smooth noise: the star field, the lumpy bodies and
// the procedural maps come out the same on every machine and every run.

#include <cstdint>

#include <glm/vec3.hpp>

namespace render {

std::uint32_t hash32(std::uint32_t x);
std::uint32_t hashName(const char* text, std::uint32_t seed = 2166136261u);

// A small generator for sequences of numbers from one seed.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(hash32(seed ^ 0x9E3779B9u)) {}
  std::uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return hash32(state_);
  }
  float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  // A point uniformly on the unit sphere.
  glm::vec3 onSphere();

 private:
  std::uint32_t state_;
};

// Value noise in [-1, 1], smooth in space, and its sum over octaves.
float valueNoise(glm::vec3 p, std::uint32_t seed);
float fbm(glm::vec3 p, int octaves, std::uint32_t seed);

}  // namespace render
