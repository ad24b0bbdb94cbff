#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "text/font_impl.hpp"

namespace text {

namespace {

constexpr int kPadding = 6;  // texels of field around each outline: the spread
constexpr unsigned char kOnEdge = 128;
constexpr int kGutter = 1;  // texels between neighbours, so filtering never mixes them
constexpr int kMinSize = 64;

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

    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(info, scale, r.glyph, kPadding, kOnEdge,
                                           float(kOnEdge) / float(kPadding), &w, &h, &xoff, &yoff);
    if (!sdf) return e;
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
    stbtt_FreeSDF(sdf, nullptr);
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
