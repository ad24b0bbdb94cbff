#include "render/frame_composer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

namespace {

std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
void bytes(Color c, float opacity, std::uint8_t out[4]) {
  out[0] = byte(c.r);
  out[1] = byte(c.g);
  out[2] = byte(c.b);
  out[3] = byte(c.a * opacity);
}

}  // namespace

void FrameComposer::panel(RectF r, float radius, Color fill, Color border, float borderWidth,
                          float shadow) {
  shadow = std::max(shadow, 0.0f);
  radius = std::max(radius, 0.0f);
  borderWidth = std::max(borderWidth, 0.0f);
  // A veil of near black over the whole screen (behind a reading panel or a modal card) only
  // darkens what lies under it: that is drawn darker, and no pixel pays for the veil itself.
  const float veil = std::clamp(fill.a * opacity_, 0.0f, 1.0f);
  if (radius == 0.0f && shadow == 0.0f && (borderWidth == 0.0f || border.a <= 0.0f) &&
      fill.r <= 0.03f && fill.g <= 0.03f && fill.b <= 0.03f &&
      coversScreen(r.x, r.y, r.x + r.w, r.y + r.h) && clipCoversScreen()) {
    ui_.dimDrawn(1.0f - veil);
    sceneDim_ *= 1.0f - veil;
    return;
  }
  UiQuad q{};
  bytes(fill, opacity_, q.color);
  bytes(border, opacity_, q.color2);
  const float grow = shadow * 1.6f + 1.0f;
  const float x0 = r.x - grow, x1 = r.x + r.w + grow;
  const float y0 = r.y - grow - shadow * 0.35f, y1 = r.y + r.h + grow;
  q.cx = r.x + r.w * 0.5f;
  q.cy = r.y + r.h * 0.5f;
  q.u0 = q.u1 = shadow;
  q.params[0] = r.w * 0.5f;
  q.params[1] = r.h * 0.5f;
  q.params[2] = radius;
  q.params[3] = borderWidth;
  q.mode = 0.0f;
  // Deep inside, past the rounded corners, the border and the shadow's fall, a panel is one
  // colour: its fill over the full shadow. That middle takes the plain fill, and only the
  // band round it works the distance field out.
  const float inset = std::min(radius, std::min(r.w, r.h) * 0.5f) +
                      std::max(borderWidth + 1.0f, shadow * 0.95f + 1.0f) + 1.0f;
  const float ix0 = r.x + inset, ix1 = r.x + r.w - inset;
  const float iy0 = r.y + inset, iy1 = r.y + r.h - inset;
  const Scissor clip = this->clip();
  // A middle too small to save much keeps the panel one quad, and the batch whole.
  if (ix1 - ix0 < 48.0f || iy1 - iy0 < 48.0f || (ix1 - ix0) * (iy1 - iy0) < 128.0f * 128.0f) {
    q.x0 = x0;
    q.x1 = x1;
    q.y0 = y0;
    q.y1 = y1;
    ui_.add(q, UiProgram::Panel, 0, clip);
    return;
  }
  const auto band = [&](float bx0, float by0, float bx1, float by1) {
    q.x0 = bx0;
    q.x1 = bx1;
    q.y0 = by0;
    q.y1 = by1;
    ui_.add(q, UiProgram::Panel, 0, clip);
  };
  band(x0, iy1, x1, y1);    // top
  band(x0, y0, x1, iy0);    // bottom
  band(x0, iy0, ix0, iy1);  // left
  band(ix1, iy0, x1, iy1);  // right
  // The fill (straight colour, as the vertex colours are) over the shadow's half-dark.
  UiQuad m{};
  const float a = static_cast<float>(q.color[3]) / 255.0f;
  const float under = shadow > 0.0f ? 0.5f * a * (1.0f - a) : 0.0f;
  const float alpha = a + under;
  for (int c = 0; c < 3; ++c) {
    const float premultiplied = static_cast<float>(q.color[c]) / 255.0f * a;
    m.color[c] = byte(alpha > 0.0f ? premultiplied / alpha : 0.0f);
  }
  m.color[3] = byte(alpha);
  m.x0 = ix0;
  m.x1 = ix1;
  m.y0 = iy0;
  m.y1 = iy1;
  ui_.add(m, UiProgram::Flat, 0, clip);
  // A reading panel lets a twentieth of what lies under it through, dimmed again: not worth
  // shading the bodies there.
  if (m.color[3] >= 242) occlude(ix0, iy0, ix1, iy1);
}

void FrameComposer::icon(std::string_view name, RectF r, Color color) {
  const IconAtlas::Entry* e = icons_.find(name);
  if (!e) {
    if (!missingIcons_.count(name)) {
      missingIcons_.emplace(name);
      warn_("no icon \"" + std::string(name) + "\"");
    }
    return;
  }
  const float side = std::min(r.w, r.h);
  UiQuad q{};
  q.x0 = r.x + (r.w - side) * 0.5f;
  q.y0 = r.y + (r.h - side) * 0.5f;
  q.x1 = q.x0 + side;
  q.y1 = q.y0 + side;
  q.cx = (q.x0 + q.x1) * 0.5f;
  q.cy = (q.y0 + q.y1) * 0.5f;
  q.u0 = static_cast<float>(e->x);
  q.v0 = static_cast<float>(e->y);
  q.u1 = static_cast<float>(e->x + icons_.cell);
  q.v1 = static_cast<float>(e->y + icons_.cell);
  bytes(color, opacity_, q.color);
  q.params[0] = 2.0f * icons_.spread * side / static_cast<float>(icons_.cell);
  q.mode = 1.0f;
  ui_.add(q, UiProgram::Sdf, 0, clip());
}

void FrameComposer::picture(std::string_view name, RectF r, Color tint, bool cover, bool round) {
  const PictureStore::Entry* p = queue_.picture(name);
  if (!p) {
    // Something stands where the picture was meant to be.
    panel(r, round ? std::min(r.w, r.h) * 0.5f : 8.0f, hex(0x141B3A, 0.9f * tint.a),
          hex(0xFFFFFF, 0.12f * tint.a), 1.0f, 0.0f);
    return;
  }
  drawPicture(*p, name, r, tint, cover, round);
}

bool FrameComposer::pictureWhenReady(std::string_view name, RectF r, Color tint, bool cover,
                                     bool round) {
  const PictureStore::Entry* p = queue_.pictureWhenReady(name);
  if (p) drawPicture(*p, name, r, tint, cover, round);
  return p != nullptr;
}

void FrameComposer::drawPicture(const PictureStore::Entry& entry, std::string_view name, RectF r,
                                Color tint, bool cover, bool round) {
  const PictureStore::Entry* p = &entry;
  RectF box = r;
  if (round) {
    const float side = std::min(r.w, r.h);
    box = {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side, side};
    cover = true;
  }
  const float aspect = static_cast<float>(p->width) / static_cast<float>(std::max(p->height, 1));
  const float boxAspect = box.w / std::max(box.h, 1e-3f);
  // Shown wider than drawn (a still first drawn at the width of a tile): drawn again wider
  // before the next frame.
  const float shownWidth =
      cover ? std::max(box.w, box.h * aspect) : std::min(box.w, box.h * aspect);
  if (p->width < p->fullWidth && shownWidth > static_cast<float>(p->width) * 1.1f) {
    const int wide = std::min(p->fullWidth, (static_cast<int>(shownWidth) + 127) / 128 * 128);
    queue_.askWider(name, wide);
  }
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  if (cover) {
    // Crop the picture to the box's shape, about its centre.
    if (aspect > boxAspect) {
      const float keep = boxAspect / aspect;
      u0 = 0.5f - keep * 0.5f;
      u1 = 0.5f + keep * 0.5f;
    } else {
      const float keep = aspect / boxAspect;
      v0 = 0.5f - keep * 0.5f;
      v1 = 0.5f + keep * 0.5f;
    }
  } else if (aspect > boxAspect) {
    const float h = box.w / aspect;
    box = {box.x, box.y + (box.h - h) * 0.5f, box.w, h};
  } else {
    const float w = box.h * aspect;
    box = {box.x + (box.w - w) * 0.5f, box.y, w, box.h};
  }
  if (p->premultiplied) {
    // The renderer's own stills lie bottom row first.
    v0 = 1.0f - v0;
    v1 = 1.0f - v1;
  }
  UiQuad q{};
  q.x0 = box.x;
  q.y0 = box.y;
  q.x1 = box.x + box.w;
  q.y1 = box.y + box.h;
  q.cx = box.x + box.w * 0.5f;
  q.cy = box.y + box.h * 0.5f;
  q.u0 = u0;
  q.u1 = u1;
  q.v0 = v0;
  q.v1 = v1;
  bytes(tint, opacity_, q.color);
  q.params[0] = box.w * 0.5f;
  q.params[1] = box.h * 0.5f;
  q.params[2] = round ? box.w * 0.5f : 0.0f;
  q.params[3] = p->premultiplied ? 1.0f : 0.0f;
  // A small picture shares the panels' batches; a large one, where pixels count, its own.
  const bool large = box.w * box.h > 256.0f * 256.0f;
  const Scissor clip = this->clip();
  // Within half a pixel: a letterboxed picture of the screen's own shape fills it.
  if (p->opaque && !round && q.color[3] == 255 &&
      coversScreen(box.x, box.y, box.x + box.w, box.y + box.h) && clipCoversScreen()) {
    covered_ = true;
    ui_.dropAll();  // nothing drawn so far shows
  }
  q.mode = large ? 0.0f : 1.0f;
  ui_.add(q, large ? UiProgram::Picture : UiProgram::Panel, p->texture, clip);
  if (p->opaque && !round && q.color[3] == 255) occlude(q.x0, q.y0, q.x1, q.y1);
}

void FrameComposer::text(const text::Block& block, float x, float top, Color color, Color outline,
                         float outlineWidth) {
  text::Atlas& atlas = *atlas_;
  const float rows = static_cast<float>(iconRows_);
  const float glyphPx = atlas.glyphPx();
  const float spread = atlas.spread();
  UiQuad q{};
  bytes(color, opacity_, q.color);
  // No outline is a clear one: the shader composes it whatever its width.
  bytes(outlineWidth > 0.0f ? outline : Color{0.0f, 0.0f, 0.0f, 0.0f}, opacity_, q.color2);
  q.mode = 1.0f;
  const Scissor clip = this->clip();
  for (const text::Glyph& g : block.glyphs) {
    const text::Atlas::Entry& e = atlas.glyph(g.face, g.cp);
    if (e.empty || e.w <= 0 || e.h <= 0) continue;
    const float s = g.size / glyphPx;
    q.x0 = x + g.x + e.left * s;
    q.x1 = q.x0 + e.width * s;
    q.y1 = top - (g.y + e.top * s);
    q.y0 = q.y1 - e.height * s;
    q.cx = q.x0;
    q.cy = q.y0;
    q.u0 = static_cast<float>(e.x);
    q.v0 = static_cast<float>(e.y) + rows;
    q.u1 = static_cast<float>(e.x + e.w);
    q.v1 = static_cast<float>(e.y + e.h) + rows;
    q.params[0] = 2.0f * spread * s;
    // The outline cannot reach past what the field holds.
    q.params[1] = std::clamp(outlineWidth, 0.0f, spread * s * 0.9f);
    ui_.add(q, UiProgram::Sdf, 0, clip);
  }
}

void FrameComposer::pushClip(RectF r) {
  Scissor s;
  s.on = true;
  s.x = static_cast<int>(std::floor(r.x));
  s.y = static_cast<int>(std::floor(r.y));
  s.w = std::max(static_cast<int>(std::ceil(r.x + r.w)) - s.x, 0);
  s.h = std::max(static_cast<int>(std::ceil(r.y + r.h)) - s.y, 0);
  if (!clips_.empty()) {
    const Scissor& o = clips_.back();
    const int x0 = std::max(s.x, o.x), y0 = std::max(s.y, o.y);
    const int x1 = std::min(s.x + s.w, o.x + o.w), y1 = std::min(s.y + s.h, o.y + o.h);
    s = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0), true};
  }
  clips_.push_back(s);
}

void FrameComposer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void FrameComposer::setOpacity(float alpha) {
  opacity_ = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace render
