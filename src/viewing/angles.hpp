#pragma once

namespace orrery {

// π/180 as the spin and drag steps write it. Every one of them multiplies its speed by this
// factor, whether the turn it feeds takes radians or degrees.
inline constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace orrery
