#pragma once

// Stand-in maps drawn from a material's colours when the build has no map of that name: the
// body still reads as what it is (bands on the giants, land and cloud on Earth, craters on
// the rocky bodies) rather than as a flat disc. Deterministic: seeded by the material's name.

#include "render/image.hpp"
#include "render/material.hpp"

namespace render {

// The surface (sRGB colour, equirectangular, longitude 0 in the centre) and, for the rocky
// styles, a tangent-space normal map of its relief (empty otherwise).
struct SurfaceMaps {
  Image color;
  Image normal;
};
SurfaceMaps proceduralSurface(const Material& m, int width, int height);
// Whether proceduralSurface draws a relief for the material, without drawing it.
bool proceduralRelief(const Material& m);
// Earth's lights by night (sRGB) and its clouds (white, coverage in alpha), drawn from the
// same land as its surface.
Image proceduralNight(const Material& m, int width, int height);
Image proceduralClouds(const Material& m, int width, int height);
// A ring's colour and opacity from its inner edge (left) to its outer one, one row.
Image proceduralRing(const Material& m, int width);

}  // namespace render
