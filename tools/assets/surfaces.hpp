#pragma once
// Surfaces the project draws itself, for bodies no packaged map shows: small rocky and icy
// bodies, comet nuclei, a meteorite's crust, Venus under its clouds and the undiscovered
// ninth planet. Each is seeded from its name, so every build makes the same bytes.

#include <string>
#include <string_view>
#include <vector>

#include "field.hpp"

namespace assets {

struct Generated {
  Image colour;  // RGB
  Field height;  // the relief the colour was shaded from, for the normal map
};

const std::vector<std::string>& surfaceNames();
bool canGenerateSurface(std::string_view name);
// Throws std::invalid_argument for a name without a recipe.
Generated generateSurface(std::string_view name, Size size);

}  // namespace assets
