#pragma once
// Impact craters stamped into a height field: a parabolic bowl, a raised rim that falls away
// outside, flat floors and central peaks in the large ones, and bright ejecta round the young.

#include <vector>

#include "field.hpp"

namespace assets {

struct Crater {
  Vec3 centre;
  double radius = 0;  // radians of arc
  double depth = 0;   // in height-field units
  double fresh = 0;   // 0 worn down, 1 young: deeper, sharper and ringed with bright ejecta
};

// `count` craters whose radii follow the steep power law of real crater counts: many small,
// few large, between `smallest` and `largest`.
std::vector<Crater> scatterCraters(Rng& rng, int count, double smallest, double largest);

// Adds each crater's relief to `height` and, when given, its ejecta to `albedo`.
void stampCraters(const std::vector<Crater>& craters, Field& height, Field* albedo);

}  // namespace assets
