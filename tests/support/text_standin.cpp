// A stand-in for the text stack's atlas while its own library is not in the tree: every glyph
// but the space is a rounded box drawn as a distance field, which is all the renderer's tests
// need to see text land where it is placed. Built only when the real target is missing.
#include <algorithm>
#include <cmath>
#include <map>

#include "text/text.hpp"

namespace text {

struct Atlas::Impl {
  int size;
  float glyphPx;
  float spread = 6.0f;
  std::vector<std::uint8_t> pixels;
  std::map<std::pair<int, char32_t>, Entry> entries;
  int penX = 0, penY = 0, rowHeight = 0;
  bool dirty = true;
};

Atlas::Atlas(const FontSet&, int size, float glyphPx) : impl_(std::make_unique<Impl>()) {
  impl_->size = size;
  impl_->glyphPx = glyphPx;
  impl_->pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
}
Atlas::~Atlas() = default;

const Atlas::Entry& Atlas::glyph(Face face, char32_t cp) {
  Impl& d = *impl_;
  const auto key = std::make_pair(static_cast<int>(face), cp);
  if (const auto it = d.entries.find(key); it != d.entries.end()) return it->second;
  Entry e;
  if (cp == U' ' || cp == U'\n') {
    e.empty = true;
    return d.entries.emplace(key, e).first->second;
  }
  const int pad = static_cast<int>(d.spread);
  const int boxW = static_cast<int>(d.glyphPx * 0.5f), boxH = static_cast<int>(d.glyphPx * 0.7f);
  e.w = boxW + 2 * pad;
  e.h = boxH + 2 * pad;
  if (d.penX + e.w > d.size) {
    d.penX = 0;
    d.penY += d.rowHeight;
    d.rowHeight = 0;
  }
  if (d.penY + e.h > d.size) return d.entries.emplace(key, Entry{}).first->second;
  e.x = d.penX;
  e.y = d.penY;
  d.penX += e.w;
  d.rowHeight = std::max(d.rowHeight, e.h);
  e.left = -static_cast<float>(pad);
  e.top = -static_cast<float>(boxH + pad);
  e.width = static_cast<float>(e.w);
  e.height = static_cast<float>(e.h);
  e.empty = false;
  const float halfW = static_cast<float>(boxW) * 0.5f, halfH = static_cast<float>(boxH) * 0.5f;
  const float midX = static_cast<float>(e.w) * 0.5f, midY = static_cast<float>(e.h) * 0.5f;
  for (int y = 0; y < e.h; ++y) {
    for (int x = 0; x < e.w; ++x) {
      const float ax = std::abs(static_cast<float>(x) + 0.5f - midX);
      const float ay = std::abs(static_cast<float>(y) + 0.5f - midY);
      const float dx = std::max(ax - halfW, 0.0f), dy = std::max(ay - halfH, 0.0f);
      const float outside = std::sqrt(dx * dx + dy * dy);
      const float dist = outside > 0.0f ? -outside : std::min(halfW - ax, halfH - ay);
      const float v = std::clamp(0.5f + dist / (2.0f * d.spread), 0.0f, 1.0f);
      d.pixels[static_cast<std::size_t>(e.y + y) * static_cast<std::size_t>(d.size) +
               static_cast<std::size_t>(e.x + x)] = static_cast<std::uint8_t>(v * 255.0f);
    }
  }
  d.dirty = true;
  return d.entries.emplace(key, e).first->second;
}

int Atlas::size() const {
  return impl_->size;
}
float Atlas::glyphPx() const {
  return impl_->glyphPx;
}
float Atlas::spread() const {
  return impl_->spread;
}
const std::vector<std::uint8_t>& Atlas::pixels() const {
  return impl_->pixels;
}
bool Atlas::dirty() const {
  return impl_->dirty;
}
void Atlas::markClean() {
  impl_->dirty = false;
}

}  // namespace text
