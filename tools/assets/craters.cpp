#include "craters.hpp"

#include <algorithm>
#include <cmath>

namespace assets {

std::vector<Crater> scatterCraters(Rng& rng, int count, double smallest, double largest) {
  std::vector<Crater> out;
  out.reserve(static_cast<std::size_t>(std::max(0, count)));
  // Cumulative counts go about as radius^-2: invert that distribution between the bounds.
  const double a = 1.0 / (smallest * smallest), b = 1.0 / (largest * largest);
  for (int i = 0; i < count; ++i) {
    Crater c;
    c.centre = rng.onSphere();
    c.radius = 1.0 / std::sqrt(a + (b - a) * rng.uniform());
    c.fresh = std::pow(rng.uniform(), 3.0);
    // Small craters are deep for their size; big ones relax and fill in.
    const double shape = 0.35 - 0.15 * std::clamp(c.radius / largest, 0.0, 1.0);
    c.depth = c.radius * shape * (0.5 + 0.5 * c.fresh + 0.3 * rng.uniform());
    out.push_back(c);
  }
  // Old ones first, so that young craters cut into them rather than the other way round.
  std::sort(out.begin(), out.end(),
            [](const Crater& l, const Crater& r) { return l.fresh < r.fresh; });
  return out;
}

namespace {

// Relief of a crater at distance d, in crater radii.
double profile(const Crater& c, double d, double largeness) {
  const double rim = 0.22 * c.depth;
  if (d < 1.0) {
    double h = rim + c.depth * (d * d - 1.0);
    const double floor = rim - c.depth * (1.0 - 0.45 * largeness);
    h = std::max(h, floor);
    h += 0.5 * c.depth * largeness * std::exp(-(d * d) / 0.02);
    return h;
  }
  const double t = (d - 1.0) / (0.3 + 0.3 * (1.0 - c.fresh));
  return rim * std::exp(-t * t);
}

}  // namespace

void stampCraters(const std::vector<Crater>& craters, Field& height, Field* albedo) {
  const Size size{height.width, height.height};
  double largest = 1e-9;
  for (const auto& c : craters) largest = std::max(largest, c.radius);
  for (const auto& c : craters) {
    const double largeness = std::clamp((c.radius / largest - 0.25) / 0.75, 0.0, 1.0);
    forEachNear(size, c.centre, c.radius * (albedo ? 2.6 : 1.9), [&](int x, int y, double cosA) {
      const double d = std::acos(std::min(1.0, cosA)) / c.radius;
      height.at(x, y) += static_cast<float>(profile(c, d, largeness));
      if (albedo && c.fresh > 0.3) {
        // A bright floor and blanket fading with distance: young ejecta is not yet darkened by
        // space weathering.
        const double blanket = d < 1.0 ? 0.6 : std::exp(-2.2 * (d - 1.0));
        albedo->at(x, y) += static_cast<float>(0.25 * (c.fresh - 0.3) * blanket);
      }
    });
  }
}

}  // namespace assets
