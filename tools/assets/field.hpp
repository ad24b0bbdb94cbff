#pragma once
// A grid of values laid over the sphere the way a map is: column 0 starts at longitude -180°,
// row 0 touches the north pole, and each pixel samples its own centre.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "image.hpp"
#include "noise.hpp"

namespace assets {

struct Field {
  int width = 0;
  int height = 0;
  std::vector<float> values;

  Field() = default;
  Field(int w, int h, float fill = 0.0f)
      : width(w), height(h), values(static_cast<std::size_t>(w) * h, fill) {}
  float& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
  float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
  // Longitude wraps, latitude stops at the poles.
  float wrapped(int x, int y) const;
};

double latitudeOf(int y, int height);  // radians, +pi/2 at the top
double longitudeOf(int x, int width);  // radians, -pi at the left edge
Vec3 directionOf(int x, int y, Size size);

// Calls visit(x, y, cosAngle) for every pixel whose centre lies within `reach` radians of
// `centre`, walking only the rows and columns that can hold one.
template <class Visit>
void forEachNear(Size size, Vec3 centre, double reach, Visit&& visit) {
  const double lat0 = std::asin(std::clamp(centre.z, -1.0, 1.0));
  const double lon0 = std::atan2(centre.y, centre.x);
  const auto rowOf = [&](double lat) {
    return static_cast<int>((0.5 - lat / std::numbers::pi) * size.height);
  };
  const int y0 = std::max(0, rowOf(lat0 + reach) - 1);
  const int y1 = std::min(size.height - 1, rowOf(lat0 - reach) + 1);
  const double cosReach = std::cos(reach), sinReach = std::sin(reach);
  const double px = size.width / (2.0 * std::numbers::pi);
  for (int y = y0; y <= y1; ++y) {
    const double cl = std::cos(latitudeOf(y, size.height));
    int x0 = 0, x1 = size.width - 1;
    if (cl > sinReach + 1e-6) {
      const double half = std::asin(sinReach / cl) * px;
      const double mid = (lon0 + std::numbers::pi) * px - 0.5;
      x0 = static_cast<int>(std::floor(mid - half)) - 1;
      x1 = static_cast<int>(std::ceil(mid + half)) + 1;
    }
    for (int xi = x0; xi <= x1; ++xi) {
      const int x = ((xi % size.width) + size.width) % size.width;
      const double c = dot(directionOf(x, y, size), centre);
      if (c >= cosReach) visit(x, y, c);
    }
  }
}

// The Rec. 709 luma of each pixel, 0 to 1.
Field luminance(const Image& image);
// A box blur `radius` pixels wide each way, run twice: near enough to a Gaussian.
Field blurred(const Field& field, int radius);

}  // namespace assets
