#include "field.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

float Field::wrapped(int x, int y) const {
  x %= width;
  if (x < 0) x += width;
  return at(x, std::clamp(y, 0, height - 1));
}

double latitudeOf(int y, int height) {
  return std::numbers::pi * (0.5 - (y + 0.5) / height);
}

double longitudeOf(int x, int width) {
  return std::numbers::pi * (2.0 * (x + 0.5) / width - 1.0);
}

Vec3 directionOf(int x, int y, Size size) {
  const double lat = latitudeOf(y, size.height), lon = longitudeOf(x, size.width);
  return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

Field luminance(const Image& image) {
  Field f(image.width, image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      const double l = image.channels >= 3 ? 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2] : p[0];
      f.at(x, y) = static_cast<float>(l / 255.0);
    }
  }
  return f;
}

namespace {

Field boxPass(const Field& in, int radius) {
  Field across(in.width, in.height), down(in.width, in.height);
  const float n = static_cast<float>(2 * radius + 1);
  for (int y = 0; y < in.height; ++y) {
    float sum = 0;
    for (int d = -radius; d <= radius; ++d) sum += in.wrapped(d, y);
    for (int x = 0; x < in.width; ++x) {
      across.at(x, y) = sum / n;
      sum += in.wrapped(x + radius + 1, y) - in.wrapped(x - radius, y);
    }
  }
  for (int x = 0; x < in.width; ++x) {
    float sum = 0;
    for (int d = -radius; d <= radius; ++d) sum += across.wrapped(x, d);
    for (int y = 0; y < in.height; ++y) {
      down.at(x, y) = sum / n;
      sum += across.wrapped(x, y + radius + 1) - across.wrapped(x, y - radius);
    }
  }
  return down;
}

}  // namespace

Field blurred(const Field& field, int radius) {
  if (radius <= 0) return field;
  return boxPass(boxPass(field, radius), radius);
}

}  // namespace assets
