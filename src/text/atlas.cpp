#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "text/font_impl.hpp"

namespace text {

namespace {

constexpr int kPadding = 6;  // texels of field around each outline: the spread
constexpr unsigned char kOnEdge = 128;
constexpr int kGutter = 1;  // texels between neighbours, so filtering never mixes them
constexpr int kMinSize = 64;

// The squared distance to the nearest marked cell along one line (Felzenszwalb and
// Huttenlocher's lower envelope of parabolas): f holds 0 at marked cells, a large value elsewhere.
void distance1d(const float* f, int n, float* d, std::vector<int>& v, std::vector<float>& z) {
  v.resize(std::size_t(n));
  z.resize(std::size_t(n) + 1);
  int k = 0;
  v[0] = 0;
  z[0] = -1e20f;
  z[1] = 1e20f;
  for (int q = 1; q < n; ++q) {
    float sq = 0.0f;
    while (true) {
      const int p = v[std::size_t(k)];
      sq = ((f[q] + float(q) * float(q)) - (f[p] + float(p) * float(p))) / float(2 * q - 2 * p);
      if (sq > z[std::size_t(k)] || k == 0) break;
      --k;
    }
    if (sq <= z[std::size_t(k)]) {
      v[0] = q;
      z[0] = -1e20f;
      z[1] = 1e20f;
      k = 0;
      continue;
    }
    ++k;
    v[std::size_t(k)] = q;
    z[std::size_t(k)] = sq;
    z[std::size_t(k) + 1] = 1e20f;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[std::size_t(k) + 1] < float(q)) ++k;
    const int p = v[std::size_t(k)];
    d[q] = float(q - p) * float(q - p) + f[p];
  }
}

// Squared distances from every cell to the nearest cell where `marked` holds.
std::vector<float> squaredDistances(const std::vector<bool>& marked, int w, int h) {
  constexpr float kFar = 1e10f;
  std::vector<float> grid(std::size_t(w) * std::size_t(h));
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = marked[i] ? 0.0f : kFar;
  const int n = std::max(w, h);
  std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n));
  std::vector<int> v;
  std::vector<float> z;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y)
      f[std::size_t(y)] = grid[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    distance1d(f.data(), h, d.data(), v, z);
    for (int y = 0; y < h; ++y)
      grid[std::size_t(y) * std::size_t(w) + std::size_t(x)] = d[std::size_t(y)];
  }
  for (int y = 0; y < h; ++y) {
    float* row = grid.data() + std::size_t(y) * std::size_t(w);
    std::copy_n(row, w, f.begin());
    distance1d(f.data(), w, row, v, z);
  }
  return grid;
}

// A single-channel distance field of a coverage bitmap: kOnEdge on the outline, higher inside,
// lower outside, kOnEdge / kPadding a texel.
std::vector<unsigned char> distanceField(const std::vector<unsigned char>& coverage, int w, int h) {
  std::vector<bool> inside(coverage.size()), outside(coverage.size());
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    inside[i] = coverage[i] >= 128;
    outside[i] = !inside[i];
  }
  const std::vector<float> toInside = squaredDistances(inside, w, h);
  const std::vector<float> toOutside = squaredDistances(outside, w, h);
  std::vector<unsigned char> out(coverage.size());
  const float perTexel = float(kOnEdge) / float(kPadding);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    // Distances between texel centres, less half a texel to the edge between them; a partly
    // covered texel sits as far from the edge as its coverage says.
    float d = inside[i] ? std::sqrt(toOutside[i]) - 0.5f : 0.5f - std::sqrt(toInside[i]);
    const float c = float(coverage[i]) / 255.0f;
    if (c > 0.0f && c < 1.0f && std::abs(d) <= 0.5f) d = c - 0.5f;
    out[i] = static_cast<unsigned char>(std::clamp(float(kOnEdge) + d * perTexel, 0.0f, 255.0f));
  }
  return out;
}

// A row of glyphs as tall as its tallest; new glyphs go on the first shelf they suit.
struct Shelf {
  int y = 0, height = 0, x = 0;
};

}  // namespace

struct Atlas::Impl {
  FontSet fonts;
  int size = 0, maxSize = 0;
  float glyphPx = 0.0f;
  std::vector<std::uint8_t> pixels;
  std::unordered_map<std::uint64_t, Entry> entries;
  std::vector<Shelf> shelves;
  bool dirty = false;
  Region region;
  int generation = 0;

  void touch(int x, int y, int w, int h) {
    if (!dirty || region.w == 0) {
      region = {x, y, w, h};
    } else {
      int x1 = std::max(region.x + region.w, x + w), y1 = std::max(region.y + region.h, y + h);
      region.x = std::min(region.x, x);
      region.y = std::min(region.y, y);
      region.w = x1 - region.x;
      region.h = y1 - region.y;
    }
    dirty = true;
  }

  // A place for a w x h bitmap, or false when the image has none.
  bool place(int w, int h, int& x, int& y) {
    const int gw = w + kGutter, gh = h + kGutter;
    Shelf* best = nullptr;
    for (Shelf& s : shelves) {
      // A shelf much taller than the glyph would waste its height.
      if (s.height >= gh && s.height <= gh + gh / 3 + 2 && s.x + gw <= size &&
          (!best || s.height < best->height))
        best = &s;
    }
    if (!best) {
      int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
      if (top + gh > size || gw > size) return false;
      shelves.push_back(Shelf{top, gh, 0});
      best = &shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += gw;
    return true;
  }

  void grow() {
    int bigger = std::min(size * 2, maxSize);
    std::vector<std::uint8_t> next(std::size_t(bigger) * std::size_t(bigger), 0);
    for (int row = 0; row < size; ++row)
      std::copy_n(pixels.begin() + std::ptrdiff_t(row) * size, size,
                  next.begin() + std::ptrdiff_t(row) * bigger);
    pixels = std::move(next);
    size = bigger;
    touch(0, 0, size, size);
  }

  void clear() {
    entries.clear();
    shelves.clear();
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    ++generation;
    touch(0, 0, size, size);
  }

  Entry rasterise(const detail::Resolved& r) {
    Entry e;
    if (!r.font || !r.font->outlines) return e;
    const stbtt_fontinfo* info = &r.font->info;
    float scale = r.font->emScale * glyphPx;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, r.glyph, scale, scale, &x0, &y0, &x1, &y1);
    // A glyph far larger than its em (a broken or exotic outline) is not worth the room.
    const int limit = std::min(maxSize, int(glyphPx * 8.0f));
    if (x1 <= x0 || y1 <= y0 || x1 - x0 > limit || y1 - y0 > limit) return e;

    // The coverage bitmap with room for the field around it, then its distance field: an exact
    // distance transform of the outline's inside and outside, refined by each edge texel's
    // coverage. Two orders of magnitude quicker than working the field out from the curves,
    // so a screen's first text never waits.
    const int w = x1 - x0 + 2 * kPadding, h = y1 - y0 + 2 * kPadding;
    const int xoff = x0 - kPadding, yoff = y0 - kPadding;
    std::vector<unsigned char> coverage(std::size_t(w) * std::size_t(h), 0);
    stbtt_MakeGlyphBitmap(info, coverage.data() + kPadding * w + kPadding, x1 - x0, y1 - y0, w,
                          scale, scale, r.glyph);
    std::vector<unsigned char> field = distanceField(coverage, w, h);
    const unsigned char* sdf = field.data();
    int x = 0, y = 0;
    bool placed = place(w, h, x, y);
    while (!placed && size < maxSize) {
      grow();
      placed = place(w, h, x, y);
    }
    if (!placed) {
      clear();
      placed = place(w, h, x, y);
    }
    if (placed) {
      for (int row = 0; row < h; ++row)
        std::copy_n(sdf + std::ptrdiff_t(row) * w, w,
                    pixels.begin() + std::ptrdiff_t(y + row) * size + x);
      touch(x, y, w, h);
      e = Entry{x, y, w, h, float(xoff), float(yoff), float(w), float(h), false};
    }
    return e;
  }
};

Atlas::Atlas(const FontSet& fonts, int size, float glyphPx, int maxSize)
    : impl_(std::make_unique<Impl>()) {
  impl_->fonts = fonts;
  impl_->size = std::clamp(size, kMinSize, 16384);
  impl_->maxSize = std::clamp(maxSize, impl_->size, 16384);
  impl_->glyphPx = std::isfinite(glyphPx) ? std::clamp(glyphPx, 4.0f, 512.0f) : 48.0f;
  impl_->pixels.assign(std::size_t(impl_->size) * std::size_t(impl_->size), 0);
  impl_->touch(0, 0, impl_->size, impl_->size);
}

Atlas::~Atlas() = default;

const Atlas::Entry& Atlas::glyph(Face face, char32_t cp) {
  static const Entry kBlank;
  if (cp == ' ' || cp == 0xA0 || cp == '\t' || cp == '\n') return kBlank;
  detail::Resolved r = detail::resolve(impl_->fonts, face, cp);
  std::uint64_t key = std::uint64_t(r.face) << 32 | std::uint64_t(r.cp);
  auto it = impl_->entries.find(key);
  if (it != impl_->entries.end()) return it->second;
  Entry e = impl_->rasterise(r);
  return impl_->entries.insert_or_assign(key, e).first->second;
}

int Atlas::size() const {
  return impl_->size;
}
float Atlas::glyphPx() const {
  return impl_->glyphPx;
}
float Atlas::spread() const {
  return float(kPadding);
}
const std::vector<std::uint8_t>& Atlas::pixels() const {
  return impl_->pixels;
}
bool Atlas::dirty() const {
  return impl_->dirty;
}
Atlas::Region Atlas::dirtyRegion() const {
  return impl_->dirty ? impl_->region : Region{};
}
void Atlas::markClean() {
  impl_->dirty = false;
  impl_->region = {};
}
int Atlas::generation() const {
  return impl_->generation;
}

}  // namespace text
