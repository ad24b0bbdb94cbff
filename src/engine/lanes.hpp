#pragma once

// Blocks of quaternions laid out coordinate by coordinate, and the quaternion arithmetic of
// transform.hpp over whole blocks, for the steps that turn many bodies in every frame. Each
// operation is one short loop that the compiler runs in vector lanes; each is the scalar
// arithmetic term for term, so a block gives the very bits one body at a time gives.
//
// The operations name their operands as members of one block object (template arguments), so
// the compiler knows the arrays apart and needs no check that they overlap.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/math.hpp"

namespace engine::lanes {

inline constexpr std::size_t kBlock = 16;

struct Quats {
  float w[kBlock], x[kBlock], y[kBlock], z[kBlock];
  void set(std::size_t i, const Quat& q) {
    w[i] = q.w;
    x[i] = q.x;
    y[i] = q.y;
    z[i] = q.z;
  }
  Quat get(std::size_t i) const { return Quat(w[i], x[i], y[i], z[i]); }
};

// All ones or all zeros per lane, to choose between bit patterns: a choice the compiler runs
// in vector lanes where it would not run a conditional one.
using Mask = std::uint32_t[kBlock];
inline constexpr std::uint32_t kAll = ~std::uint32_t{0};

// The compilers' built-in bit cast, which std::bit_cast is: the web build's standard library
// (Emscripten's libc++) predates std::bit_cast.
[[gnu::always_inline]] inline float pick(std::uint32_t mask, float a, float b) {
  return __builtin_bit_cast(float, (__builtin_bit_cast(std::uint32_t, a) & mask) |
                                       (__builtin_bit_cast(std::uint32_t, b) & ~mask));
}

// out = a * c, the maths library's product.
template <class B, Quats B::*A, Quats B::*C, Quats B::*Out>
void product(B& b) {
  const Quats& p = b.*A;
  const Quats& q = b.*C;
  Quats& o = b.*Out;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const float pw = p.w[i], px = p.x[i], py = p.y[i], pz = p.z[i];
    const float qw = q.w[i], qx = q.x[i], qy = q.y[i], qz = q.z[i];
    o.w[i] = pw * qw - px * qx - py * qy - pz * qz;
    o.x[i] = pw * qx + px * qw + py * qz - pz * qy;
    o.y[i] = pw * qy + py * qw + pz * qx - px * qz;
    o.z[i] = pw * qz + pz * qw + px * qy - py * qx;
  }
}

// out = a where the mask is set, c elsewhere.
template <class B, Mask B::*M, Quats B::*A, Quats B::*C, Quats B::*Out>
void choose(B& b) {
  const std::uint32_t* m = b.*M;
  const Quats& p = b.*A;
  const Quats& q = b.*C;
  Quats& o = b.*Out;
  for (std::size_t i = 0; i < kBlock; ++i) {
    o.w[i] = pick(m[i], p.w[i], q.w[i]);
    o.x[i] = pick(m[i], p.x[i], q.x[i]);
    o.y[i] = pick(m[i], p.y[i], q.y[i]);
    o.z[i] = pick(m[i], p.z[i], q.z[i]);
  }
}

// out = detail::unit(a): one Newton step when a is nearly of unit length, else a division by
// its length, else no turn at all. Products of unit turns are all nearly of unit length, and
// a block of them takes the Newton step alone.
template <class B, Quats B::*A, Quats B::*Out>
void unit(B& b) {
  const Quats& q = b.*A;
  Quats& o = b.*Out;
  float lengths2[kBlock];
  int far = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const float w = q.w[i], x = q.x[i], y = q.y[i], z = q.z[i];
    lengths2[i] = w * w + x * x + y * y + z * z;
    far |= int(!(std::abs(lengths2[i] - 1.0f) < 1e-3f));
  }
  if (!far) {
    for (std::size_t i = 0; i < kBlock; ++i) {
      const float scale = 1.5f - 0.5f * lengths2[i];
      o.w[i] = q.w[i] * scale;
      o.x[i] = q.x[i] * scale;
      o.y[i] = q.y[i] * scale;
      o.z[i] = q.z[i] * scale;
    }
    return;
  }
  for (std::size_t i = 0; i < kBlock; ++i) {
    const float w = q.w[i], x = q.x[i], y = q.y[i], z = q.z[i];
    const float length2 = w * w + x * x + y * y + z * z;
    const bool close = std::abs(length2 - 1.0f) < 1e-3f;
    const bool finite = (length2 > 0.0f) & (length2 <= std::numeric_limits<float>::max());
    const float newton = 1.5f - 0.5f * length2;
    const float root = 1.0f / std::sqrt(length2);
    const float scale = close ? newton : root;
    const bool none = !(close | finite);
    o.w[i] = none ? 1.0f : w * scale;
    o.x[i] = none ? 0.0f : x * scale;
    o.y[i] = none ? 0.0f : y * scale;
    o.z[i] = none ? 0.0f : z * scale;
  }
}

}  // namespace engine::lanes
