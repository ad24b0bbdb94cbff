// Renders laid-out text from the glyph atlas into a PNG, compositing the distance field on the
// CPU as the renderers' shader does, so that a person can judge crispness and spacing without a
// window. Usage: orrery_text_preview OUT.png [WIDTH] [TEXT-FILE or -] [ZOOM]
// (ZOOM enlarges the picture pixel by pixel, to see the edges).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "text/text.hpp"

namespace {

const char* kSample =
    "# Hiʻiaka and Namaka\n"
    "\n"
    "The dwarf planet’s two moons – small, icy and dim – were found in 2005. Hiʻiaka, the "
    "larger, is about 320 km across; **Namaka** is closer and *much* smaller.\n"
    "\n"
    "## Figures\n"
    "\n"
    "- Surface temperature about −241 °C\n"
    "- Orbit: 49 days, ≈ 49,880 km out\n"
    "- Mass 1.8 × 10²⁰ kg — a guess\n"
    "\n"
    "1. First seen with a large telescope\n"
    "2. Named for daughters of a goddess\n"
    "10. An unmatched *star stays literal\n";

float smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float sample(const text::Atlas& atlas, float u, float v) {
  const auto& px = atlas.pixels();
  int n = atlas.size();
  u -= 0.5f;
  v -= 0.5f;
  int x0 = int(std::floor(u)), y0 = int(std::floor(v));
  float fx = u - float(x0), fy = v - float(y0);
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, n - 1);
    y = std::clamp(y, 0, n - 1);
    return float(px[std::size_t(y) * std::size_t(n) + std::size_t(x)]);
  };
  float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
  float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
  return (top * (1 - fy) + bottom * fy) / 255.0f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [WIDTH] [TEXT-FILE]\n", argv[0]);
    return 2;
  }
  float width = argc > 2 ? std::stof(argv[2]) : 600.0f;
  std::string source = kSample;
  int zoom = argc > 4 ? std::clamp(std::stoi(argv[4]), 1, 8) : 1;
  if (argc > 3 && std::string(argv[3]) != "-") {
    std::ifstream in(argv[3]);
    std::stringstream ss;
    ss << in.rdbuf();
    source = ss.str();
  }
  std::string error;
  std::string dir = ORRERY_FONT_DIR;
  auto regular = text::Font::load(dir + "/ui-regular.ttf", error);
  auto bold = text::Font::load(dir + "/ui-bold.ttf", error);
  auto italic = text::Font::load(dir + "/ui-italic.ttf", error);
  if (!regular || !bold || !italic) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  text::FontSet fonts{regular.get(), bold.get(), italic.get()};
  text::Style style;
  style.size = 18.0f;
  style.markup = true;
  // 18 px body makes 26 px headings; 30 px is shown by a heading-sized plain line.
  text::Block block = text::layout(fonts, source, width, style);
  text::Style big;
  big.size = 30.0f;
  big.face = text::Face::Bold;
  text::Block title = text::layout(fonts, "Heading at 30 px: Hiʻiaka’s orbit", width, big);

  const int margin = 20;
  const int w = int(width) + 2 * margin;
  const int h = int(std::ceil(block.height + title.height)) + 3 * margin;
  std::vector<float> cover(std::size_t(w) * std::size_t(h), 0.0f);
  text::Atlas atlas(fonts);

  auto draw = [&](const text::Block& b, float ox, float oy) {
    for (const text::Glyph& g : b.glyphs) {
      const text::Atlas::Entry& e = atlas.glyph(g.face, g.cp);
      if (e.empty) continue;
      float s = g.size / atlas.glyphPx();
      float x0 = ox + g.x + e.left * s, y0 = oy + g.y + e.top * s;
      float x1 = x0 + e.width * s, y1 = y0 + e.height * s;
      // Field units per output pixel: 0.5 of the range spans spread() texels.
      float perPixel = 0.5f / (atlas.spread() * s);
      for (int y = std::max(0, int(y0)); y < std::min(h, int(std::ceil(y1))); ++y) {
        for (int x = std::max(0, int(x0)); x < std::min(w, int(std::ceil(x1))); ++x) {
          float u = float(e.x) + (float(x) + 0.5f - x0) / s;
          float v = float(e.y) + (float(y) + 0.5f - y0) / s;
          float d = sample(atlas, u, v);
          float a = smoothstep(0.5f - perPixel * 0.5f, 0.5f + perPixel * 0.5f, d);
          float& c = cover[std::size_t(y) * std::size_t(w) + std::size_t(x)];
          c = std::max(c, a);
        }
      }
    }
  };
  draw(title, float(margin), float(margin));
  draw(block, float(margin), float(2 * margin) + title.height);

  // Light text on the panels' dark blue.
  std::vector<unsigned char> rgb(std::size_t(w) * std::size_t(h) * 3);
  const float bg[3] = {14, 22, 38}, fg[3] = {232, 238, 246};
  for (std::size_t i = 0; i < cover.size(); ++i)
    for (int k = 0; k < 3; ++k)
      rgb[i * 3 + std::size_t(k)] = static_cast<unsigned char>(bg[k] + (fg[k] - bg[k]) * cover[i]);
  // The block's measured box, in a faint line, to check width and height.
  auto mark = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3] = 200;
  };
  int bx0 = margin + int(block.left), by0 = 2 * margin + int(title.height);
  int bx1 = bx0 + int(block.width), by1 = by0 + int(block.height);
  for (int x = bx0; x <= bx1; ++x) mark(x, by0), mark(x, by1);
  for (int y = by0; y <= by1; ++y) mark(bx0, y), mark(bx1, y);

  if (zoom > 1) {
    std::vector<unsigned char> zoomed(rgb.size() * std::size_t(zoom * zoom));
    const std::size_t zw = std::size_t(w * zoom);
    for (std::size_t y = 0; y < std::size_t(h * zoom); ++y)
      for (std::size_t x = 0; x < zw; ++x)
        for (std::size_t k = 0; k < 3; ++k)
          zoomed[(y * zw + x) * 3 + k] =
              rgb[((y / std::size_t(zoom)) * std::size_t(w) + x / std::size_t(zoom)) * 3 + k];
    rgb = std::move(zoomed);
  }
  if (!stbi_write_png(argv[1], w * zoom, h * zoom, 3, rgb.data(), w * zoom * 3)) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
    return 1;
  }
  std::printf("%s: %d x %d, %d lines, atlas %d px, %zu glyphs\n", argv[1], w, h, block.lines,
              atlas.size(), block.glyphs.size());
  return 0;
}
