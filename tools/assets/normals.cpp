#include "normals.hpp"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

struct Normal {
  double x, y, z;
};

Normal normalAt(const Field& h, int x, int y, double strength) {
  const double cl = std::max(0.15, std::cos(latitudeOf(y, h.height)));
  const double east = 0.5 * (h.wrapped(x + 1, y) - h.wrapped(x - 1, y)) / cl;
  const double north = 0.5 * (h.wrapped(x, y - 1) - h.wrapped(x, y + 1));
  const double nx = -strength * east, ny = -strength * north;
  const double len = std::sqrt(nx * nx + ny * ny + 1.0);
  return {nx / len, ny / len, 1.0 / len};
}

std::uint8_t toByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(v * 255.0 + 0.5, 0.0, 255.0));
}

}  // namespace

Image normalMap(const Field& height, double strength) {
  Image out(height.width, height.height, 3);
  for (int y = 0; y < height.height; ++y) {
    for (int x = 0; x < height.width; ++x) {
      const Normal n = normalAt(height, x, y, strength);
      std::uint8_t* p = out.at(x, y);
      p[0] = toByte(0.5 * n.x + 0.5);
      p[1] = toByte(0.5 * n.y + 0.5);
      p[2] = toByte(0.5 * n.z + 0.5);
    }
  }
  return out;
}

void bakeRelief(Image& colour, const Field& height, double strength, double amount) {
  // Light from the west-north-west, 35 degrees above the horizon.
  const double lx = -0.75, ly = 0.25, lz = 0.61;
  const double flat = lz;
  for (int y = 0; y < colour.height; ++y) {
    for (int x = 0; x < colour.width; ++x) {
      const Normal n = normalAt(height, x, y, strength);
      const double lit = std::max(0.0, n.x * lx + n.y * ly + n.z * lz);
      const double gain = std::clamp(1.0 + amount * (lit - flat) / flat, 0.0, 2.0);
      std::uint8_t* p = colour.at(x, y);
      for (int c = 0; c < std::min(colour.channels, 3); ++c) p[c] = toByte(p[c] / 255.0 * gain);
    }
  }
}

}  // namespace assets
