#pragma once
// Ring and belt textures, RGBA with straight alpha. A ring texture is laid out radially: u runs
// from the inner edge (left column) to the outer edge (right column) and v once around the ring,
// so that a ring whose texture does not change around it is a strip a few rows tall. Edges in
// kilometres or astronomical units are listed with each map in tools/assets/maps.json.

#include "field.hpp"

namespace assets {

// A radial profile, such as a package's one-row ring picture, as a strip `rows` tall.
Image ringStrip(const Image& profile, int rows);

// Uranus's rings from 37,000 to 52,000 km: the zeta dust sheet and the nine narrow rings
// (6, 5, 4, alpha, beta, eta, gamma, delta) to the broad epsilon ring, at their measured radii.
// Rings narrower than a pixel are drawn 1.5 pixels wide, fainter, so that they do not vanish.
Image uranusRings(int width);
inline constexpr double kUranusRingsInnerKm = 37000.0;
inline constexpr double kUranusRingsOuterKm = 52000.0;

// The Kuiper belt from 30 to 55 AU, seen from above: a haze and specks of icy bodies, densest
// in the classical belt (42 to 48 AU, ending at the "cliff"), with the plutinos at 39.4 AU.
// `faintness` scales the alpha, for a second, dimmer belt.
Image kuiperBelt(Size size, double faintness, std::uint64_t seed);

// The Oort cloud as a spherical shell map: a patchy, faint haze dotted with comet nuclei.
Image oortCloud(Size size, std::uint64_t seed);

}  // namespace assets
