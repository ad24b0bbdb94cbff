#include "preview.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

namespace {

Image loadMap(const std::filesystem::path& dir, const std::string& name, bool& found) {
  for (const char* ext : {".jpg", ".png"}) {
    const auto f = dir / "maps" / (name + ext);
    if (std::filesystem::exists(f)) {
      found = true;
      return loadImage(f, 3);
    }
  }
  found = false;
  return Image(1, 1, 3);
}

void drawGlobe(Image& sheet, int ox, int oy, int size, const Image& colour, const Image* normals) {
  const double lx = -0.6, ly = 0.45, lz = 0.66;  // towards the light, viewer at +z
  const double turn = 0.6;                       // show a little of the western side
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const double x = (px + 0.5) / size * 2 - 1, y = 1 - (py + 0.5) / size * 2;
      const double r2 = x * x + y * y;
      if (r2 > 1) continue;
      const double z = std::sqrt(1 - r2);
      const double lat = std::asin(y), lon = std::atan2(x, z) + turn;
      double u = lon / (2 * std::numbers::pi) + 0.5;
      u -= std::floor(u);
      const double v = 0.5 - lat / std::numbers::pi;
      const auto sample = [&](const Image& im, int c) {
        const int sx = std::clamp(static_cast<int>(u * im.width), 0, im.width - 1);
        const int sy = std::clamp(static_cast<int>(v * im.height), 0, im.height - 1);
        return im.at(sx, sy)[c] / 255.0;
      };
      double nx = x, ny = y, nz = z;
      if (normals) {
        // Tangent frame at this point: east and north on the sphere, seen from the viewer.
        const double tx = std::cos(lon - turn), tz = -std::sin(lon - turn);
        const double ex = tx, ey = 0, ez = tz;
        const double bx = -std::sin(lat) * std::sin(lon - turn), by = std::cos(lat),
                     bz = -std::sin(lat) * std::cos(lon - turn);
        const double a = sample(*normals, 0) * 2 - 1, b = sample(*normals, 1) * 2 - 1,
                     c = sample(*normals, 2) * 2 - 1;
        nx = a * ex + b * bx + c * x;
        ny = a * ey + b * by + c * y;
        nz = a * ez + b * bz + c * z;
      }
      const double lit = 0.06 + 0.94 * std::max(0.0, nx * lx + ny * ly + nz * lz);
      std::uint8_t* p = sheet.at(ox + px, oy + py);
      for (int c = 0; c < 3; ++c) {
        p[c] = static_cast<std::uint8_t>(std::clamp(sample(colour, c) * lit * 255.0, 0.0, 255.0));
      }
    }
  }
}

}  // namespace

Image previewSheet(const std::filesystem::path& assetDir, const std::vector<std::string>& names,
                   int globe) {
  const int columns = std::min<int>(6, static_cast<int>(names.size()));
  const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
  Image sheet(columns * (globe + 8), rows * (globe + 8), 3);
  std::fill(sheet.pixels.begin(), sheet.pixels.end(), static_cast<std::uint8_t>(20));
  for (std::size_t i = 0; i < names.size(); ++i) {
    bool found = false;
    const Image colour = loadMap(assetDir, names[i], found);
    if (!found) continue;
    const auto nf = assetDir / "maps" / (names[i] + "-normal.png");
    const bool hasNormals = std::filesystem::exists(nf);
    const Image normals = hasNormals ? loadImage(nf, 3) : Image(1, 1, 3);
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    drawGlobe(sheet, col * (globe + 8) + 4, row * (globe + 8) + 4, globe, colour,
              hasNormals ? &normals : nullptr);
  }
  return sheet;
}

}  // namespace assets
