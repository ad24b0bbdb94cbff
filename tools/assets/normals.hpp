#pragma once
// Tangent-space normal maps from heights, and relief shading baked into a colour map.
// Tangent space: +X east (towards larger u), +Y north (towards the top row), +Z out of the
// surface; each component is stored as (n + 1) / 2 in the red, green and blue channels.

#include "field.hpp"

namespace assets {

// `strength` scales the slopes: a height step of 1/strength over one pixel tilts 45 degrees.
// East-west steps are divided by the cosine of the latitude, since map columns crowd together
// towards the poles.
Image normalMap(const Field& height, double strength);

// Darkens slopes facing away from a light low in the west and brightens those facing it, by
// up to `amount`: the look of a photomosaic, which generated maps would otherwise lack.
void bakeRelief(Image& colour, const Field& height, double strength, double amount);

}  // namespace assets
