#include "interface/interface_pass.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/object.hpp"
#include "engine/world.hpp"

namespace interface {

namespace {

using render::Color;
using render::hex;
using render::RectF;

// The palette of the visual brief.
const Color kGlass = hex(0x0E1430, 0.85f);
const Color kGlassBorder{1.0f, 1.0f, 1.0f, 0.12f};
const Color kText = hex(0xEEF2FF);
const Color kTextSoft = hex(0xB4BEDC);
const Color kAccent = hex(0x4FD1FF);
const Color kAmber = hex(0xFFB547);
const Color kOutline = hex(0x02040C, 0.9f);
const Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

RectF rf(const engine::Rect& r) {
  return RectF{r.x, r.y, r.w, r.h};
}

Color alpha(Color c, float a) {
  c.a *= a;
  return c;
}

Color colorOf(engine::StyleColor c) {
  return Color{c.r, c.g, c.b, c.a};
}

text::Face faceOf(const engine::StyleInfo& look) {
  return look.face == engine::StyleFace::Bold ? text::Face::Bold : text::Face::Regular;
}

text::Align alignOf(engine::Widget::Align a) {
  switch (a) {
    case engine::Widget::Align::Center:
      return text::Align::Center;
    case engine::Widget::Align::Right:
      return text::Align::Right;
    default:
      return text::Align::Left;
  }
}

// A picture name that stands for a drawn icon ("icon-close" → "close").
std::string iconName(const std::string& picture) {
  return picture.rfind("icon-", 0) == 0 ? picture.substr(5) : std::string();
}

std::string lowerName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ' ') continue;
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (out == "themoon" || out == "thesun") out = out.substr(3);
  return out;
}

}  // namespace

std::size_t InterfacePass::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string>()(k.text);
  auto mix = [&](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<float>()(k.width));
  mix(std::hash<float>()(k.size));
  mix(static_cast<std::size_t>(k.face * 4 + k.align + (k.markup ? 16 : 0)));
  return h;
}

InterfacePass::InterfacePass(render::Renderer& renderer, const text::FontSet& fonts,
                             const std::filesystem::path& content)
    : r_(renderer), fonts_(fonts) {
  if (content.empty()) return;
  contentFacts_.load((content / "facts").string());
  facts_ = &contentFacts_;
}

const text::Block& InterfacePass::block(const std::string& s, bool markup, float width, float size,
                                        text::Face face, text::Align align) {
  Key key{s, markup, std::round(width), size, static_cast<int>(face), static_cast<int>(align)};
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  if (cache_.size() > 4000) cache_.clear();  // a long session never piles texts up
  text::Style style;
  style.size = size;
  style.markup = markup;
  style.face = face;
  style.align = align;
  return cache_.emplace(std::move(key), text::layout(fonts_, s, std::max(1.0f, width), style))
      .first->second;
}

void InterfacePass::drawText(const engine::Object& o, const engine::Rect& inner, float opacity) {
  if (!o.label || o.label->text.empty() || inner.w <= 0.0f) return;
  const engine::Widget& w = *o.widget;
  const engine::StyleInfo& look = engine::styleInfo(w.style);
  const float size = w.textSize * w.scale;
  const text::Block& b =
      block(o.label->text, w.markup, inner.w, size, faceOf(look), alignOf(w.alignFor(portrait_)));
  float top = inner.top();
  const bool scrolls = w.placement(portrait_).scroll;
  if (scrolls) {
    top += w.scrollOffset;
  } else if (!w.markup && b.height < inner.h) {
    // Short texts sit in the middle of their box, as on a button.
    top = inner.y + (inner.h + b.height) * 0.5f;
  }
  // Text placed over the models keeps an outline so it reads over any background.
  const bool overScene = look.textOnly;
  // The block's x is its own left edge; centred and right-aligned lines are placed within it.
  r_.text(b, inner.x, top, alpha(colorOf(look.text), opacity),
          overScene ? alpha(kOutline, opacity) : kClear,
          overScene ? std::max(1.0f, 1.5f * w.scale) : 0.0f);
}

// Two bodies side by side at their true relative sizes, each named below. A body so much
// larger that its partner would vanish is drawn as the edge of a huge disc, cut by the frame.
void InterfacePass::drawSizes(const engine::Object& o) {
  if (!facts_ || !o.label) return;
  const auto bodies = facts_->comparison(o.label->text);
  if (bodies.size() != 2) return;
  const engine::Widget& w = *o.widget;
  const float s = w.scale;
  const RectF r = rf(w.rect);
  const float labelH = 26.0f * s;
  const float room = r.h - labelH;
  const double ratio = bodies[1].radiusKm / bodies[0].radiusKm;  // small over large, <= 1
  float big = std::min(room, r.w * 0.5f);
  float small = big * static_cast<float>(ratio);
  const float minSmall = 10.0f * s;  // a body the size of a dot still shows as a globe
  if (ratio < 0.02) {
    // Beside the Sun a planet is a speck whatever is done; the Sun stays whole, so that it reads
    // as the Sun, and the speck stays in sight.
    small = std::max(small, 3.0f * s);
  } else if (small < minSmall) {
    small = minSmall;
    big = small / static_cast<float>(ratio);
  }
  // The discs stay above the names: a huge one cut by the frame would lie under them.
  r_.pushClip(RectF{r.x, r.y + labelH, r.w, room});
  const float cy = r.y + labelH + room * 0.5f;
  // The large body's disc ends a little left of the middle; the small one sits to its right.
  const float bigRight = r.x + r.w * 0.55f;
  auto disc = [&](const BodySize& b, float cx, float d, Color tint) {
    // By the record's key: a name may hold letters that no picture's name does (Hiʻiaka).
    const std::string pic = "thumb-" + (b.key.empty() ? lowerName(b.name) : b.key);
    const RectF dr{cx - d * 0.5f, cy - d * 0.5f, d, d};
    // A card may open over any body: its thumbnail is made once asked for, the tinted disc
    // standing in for the frame or two until then.
    if (!r_.hasPicture(pic) || !r_.pictureWhenReady(pic, dr, Color{}, true, true))
      r_.panel(dr, d * 0.5f, tint, kClear, 0.0f, 0.0f);
  };
  // The Sun has no thumbnail: its glow would be cut into a band by the frame.
  const bool sun = lowerName(bodies[0].name) == "sun";
  disc(bodies[0], bigRight - big * 0.5f, big, sun ? hex(0xFFCF6B) : hex(0xC9A46B));
  const float smallX = bigRight + std::max(small * 0.5f + 24.0f * s, r.w * 0.2f);
  disc(bodies[1], smallX, small, hex(0x5B8CD6));
  r_.popClip();
  const text::Block& a =
      block(bodies[0].name, false, 1e4f, 15.0f * s, text::Face::Bold, text::Align::Left);
  const text::Block& b =
      block(bodies[1].name, false, 1e4f, 15.0f * s, text::Face::Bold, text::Align::Left);
  const float ax = std::clamp(bigRight - big * 0.5f - a.width * 0.5f, r.x + 4.0f * s,
                              std::max(r.x + 4.0f * s, bigRight - a.width - 8.0f * s));
  r_.text(a, ax, r.y + labelH - 4.0f * s, kTextSoft, kClear, 0.0f);
  r_.text(b, smallX - b.width * 0.5f, r.y + labelH - 4.0f * s, kTextSoft, kClear, 0.0f);
}

const text::Block& InterfacePass::figureCaption(const engine::Object& o, float width) {
  const engine::Widget& w = *o.widget;
  return block(o.label->text, w.markup, width, w.textSize * w.scale,
               faceOf(engine::styleInfo(w.style)), alignOf(w.alignFor(portrait_)));
}

float InterfacePass::figureStrip(const engine::Object& o, float width) {
  const engine::Widget& w = *o.widget;
  const float pad = w.placement(portrait_).padding.w * w.scale;
  // As tall as the tallest caption among the figures beside it, so that their pictures line up.
  float tallest = figureCaption(o, width).height;
  if (const engine::Object* parent = o.parent()) {
    for (const auto& c : parent->children()) {
      if (c.get() == &o || !c->active() || !c->widget || c->widget->style != w.style || !c->label ||
          c->label->text.empty() || c->widget->rect.w != w.rect.w) {
        continue;
      }
      tallest = std::max(tallest, figureCaption(*c, width).height);
    }
  }
  return std::min(w.rect.h, tallest + 2.0f * pad);
}

void InterfacePass::drawWidget(const engine::Object& o, const State& state) {
  const engine::Widget& w = *o.widget;
  if (w.style == engine::Style::Sizes) {
    r_.setOpacity(w.opacity);
    drawSizes(o);
    r_.setOpacity(1.0f);
    return;
  }
  const float s = w.scale;
  const float op = w.opacity;
  if (op <= 0.01f) return;
  r_.setOpacity(op);
  const RectF rect = rf(w.rect);
  const engine::Placement& p = w.placement(portrait_);
  engine::Rect inner{w.rect.x + p.padding.x * s, w.rect.y + p.padding.w * s,
                     w.rect.w - (p.padding.x + p.padding.z) * s,
                     w.rect.h - (p.padding.y + p.padding.w) * s};
  const bool control = o.button.has_value();
  const bool hovered = state.hovered == &o, pressed = state.pressed == &o;
  const std::string picture = o.image ? o.image->picture : std::string();
  const std::string icon = iconName(picture);
  const bool hasPicture =
      !icon.empty() ? false : (!engine::isLookPicture(picture) && r_.hasPicture(picture));
  const engine::Style style = w.style;
  const engine::StyleInfo& look = engine::styleInfo(style);
  using engine::Style;
  const bool iconOnly = control && look.iconOnly;
  // Cut off where its view's window ends (a list's row scrolled half out), shape and all.
  const bool cut = !w.clip.empty() &&
                   (w.clip.x > w.rect.x + 0.5f || w.clip.y > w.rect.y + 0.5f ||
                    w.clip.right() < w.rect.right() - 0.5f || w.clip.top() < w.rect.top() - 0.5f);
  if (cut) r_.pushClip(rf(w.clip));

  if (look.veil > 0.0f) {
    const engine::Rect screen{0.0f, 0.0f, 1e5f, 1e5f};
    r_.panel(rf(screen), 0.0f, Color{0.0f, 0.0f, 0.02f, look.veil}, kClear, 0.0f, 0.0f);
  }
  if (look.surface == engine::Surface::Flat) {
    r_.panel(rect, 0.0f, colorOf(look.fill), kClear, 0.0f, 0.0f);
  } else if (look.surface != engine::Surface::None) {
    const bool answers = look.surface == engine::Surface::Control;
    const float radius = look.corners == engine::Corners::Circle ? std::min(rect.w, rect.h) * 0.5f
                         : look.corners == engine::Corners::Pill
                             ? std::min(rect.h * 0.5f, look.radius * s)
                             : look.radius * s;
    Color fill = colorOf(look.fill);
    if (answers && hovered) fill = colorOf(look.hover);
    if (answers && pressed) fill = colorOf(look.pressed);
    const Color border = colorOf(answers && hovered ? look.borderHover : look.border);
    r_.panel(rect, radius, fill, border, std::max(1.0f, s), look.shadow * s);
  }

  // The picture or icon, then the text beside or below it.
  const bool hasText = o.label && !o.label->text.empty();
  const bool figure = style == Style::Figure && hasText;
  const float strip = figure ? figureStrip(o, inner.w) : 0.0f;
  if (hasPicture) {
    if (style == Style::Tile) {
      // A name that wraps in a narrow tile takes its lines from the picture, not from its own
      // foot.
      const float room = hasText ? std::max(34.0f * s, figureCaption(o, inner.w).height) : 0.0f;
      const float side = std::max(0.0f, std::min(inner.w, inner.h - room));
      const RectF pic{inner.x + (inner.w - side) * 0.5f, inner.top() - side, side, side};
      r_.picture(picture, pic, Color{}, true, true);
      inner.h -= side + 6.0f * s;
    } else if (style == Style::Row || (control && hasText)) {
      const float side = std::min(inner.h, 64.0f * s);
      r_.picture(picture, RectF{inner.x, inner.y + (inner.h - side) * 0.5f, side, side}, Color{},
                 true, true);
      inner.x += side + 14.0f * s;
      inner.w -= side + 14.0f * s;
    } else if (figure) {
      // Above its caption's strip, so the body it shows stays whole.
      r_.picture(picture, RectF{rect.x, rect.y + strip, rect.w, std::max(0.0f, rect.h - strip)},
                 Color{}, true, false);
    } else {
      r_.picture(picture, rf(w.rect), Color{}, style != Style::Letterbox,
                 look.corners == engine::Corners::Circle);
    }
  } else if (!icon.empty() && r_.hasIcon(icon)) {
    const Color ic = style != Style::Primary && icon == "star" ? kAmber : colorOf(look.icon);
    if (iconOnly) {
      // In the middle of the whole control, whatever room its padding keeps for a text.
      const float side = std::min(rect.w, rect.h) * 0.5f;
      r_.icon(icon,
              RectF{rect.x + (rect.w - side) * 0.5f, rect.y + (rect.h - side) * 0.5f, side, side},
              ic);
    } else if (hasText && style != Style::Tile) {
      const float side = std::min(inner.h, 26.0f * s);
      r_.icon(icon, RectF{inner.x, inner.y + (inner.h - side) * 0.5f, side, side}, ic);
      inner.x += side + 12.0f * s;
      inner.w -= side + 12.0f * s;
    } else if (style == Style::Tile) {
      const float side = std::min(inner.w, inner.h - 34.0f * s) * 0.6f;
      r_.icon(icon,
              RectF{inner.x + (inner.w - side) * 0.5f, inner.top() - side - 8.0f * s, side, side},
              ic);
      inner.h -= side + 14.0f * s;
    } else {
      const float side = std::min(inner.w, inner.h) * 0.62f;
      r_.icon(
          icon,
          RectF{inner.x + (inner.w - side) * 0.5f, inner.y + (inner.h - side) * 0.5f, side, side},
          ic);
    }
  }
  if (figure) {
    // A figure's caption lies on a dark strip along its foot, as a picture view's does,
    // rather than across the body it names.
    const text::Block& b = figureCaption(o, inner.w);
    const float pad = p.padding.w * s;
    if (w.clip.w > 0.0f) r_.pushClip(rf(w.clip));
    r_.panel(RectF{rect.x, rect.y, rect.w, strip}, 0.0f, hex(0x0B1028, 0.94f), kClear, 0.0f, 0.0f);
    r_.text(b, inner.x, rect.y + std::max(strip - pad, b.height), colorOf(look.text), kClear, 0.0f);
    if (w.clip.w > 0.0f) r_.popClip();
  } else if (hasText && !iconOnly) {
    if (w.clip.w > 0.0f) r_.pushClip(rf(w.clip));
    drawText(o, inner, 1.0f);
    if (w.clip.w > 0.0f) r_.popClip();
  }
  // While more text follows below, the bottom edge of a scrolling text fades into its panel.
  if (w.scrollRoom - w.scrollOffset > 1.0f) {
    constexpr int kSteps = 10;
    const float band = std::min(44.0f * s, w.clip.h * 0.3f);
    for (int i = 0; i < kSteps; ++i) {
      const float t = (static_cast<float>(i) + 0.5f) / kSteps;
      const float y = w.clip.y + band * static_cast<float>(i) / kSteps;
      r_.panel(RectF{w.clip.x, y, w.clip.w, band / kSteps + 0.5f}, 0.0f,
               alpha(hex(0x0B1028), 0.92f * (1.0f - t)), kClear, 0.0f, 0.0f);
    }
  }
  if (state.focused == &o) {
    const float g = 3.0f * s;
    const RectF ring{rect.x - g, rect.y - g, rect.w + 2 * g, rect.h + 2 * g};
    const float radius = look.corners == engine::Corners::Circle
                             ? ring.h * 0.5f
                             : std::min(ring.h * 0.5f, 18.0f * s);
    r_.panel(ring, radius, kClear, colorOf(look.ring), 2.5f * s, 0.0f);
  }
  if (cut) r_.popClip();
  r_.setOpacity(1.0f);
}

float nameLabelLeft(float x, float labelWidth, float screenWidth, float margin) {
  const float centred = x - labelWidth * 0.5f;
  if (!(x >= 0.0f && x <= screenWidth)) return centred;
  const float lowest = std::min(margin, x);
  const float highest = std::max(x - labelWidth, screenWidth - margin - labelWidth);
  return lowest <= highest ? std::clamp(centred, lowest, highest) : centred;
}

void InterfacePass::drawNameLabels(const engine::World& world) {
  const float s = engine::interfaceScale(world);
  const float width = world.screenSize().x;
  std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
    if (!o.active()) return;
    if (o.widget) return;  // interface objects are drawn by the layout pass
    if (o.label && !o.label->text.empty() && o.label->position.z > 0.0f) {
      const text::Block& b =
          block(o.label->text, false, 1e4f, 17.0f * s, text::Face::Bold, text::Align::Left);
      // A body near a side of a narrow screen keeps its whole name in sight.
      const float left = nameLabelLeft(o.label->position.x, b.width, width, 4.0f * s);
      r_.text(b, left, o.label->position.y + b.height * 0.5f, kText, kOutline, 2.0f * s);
    }
    for (const auto& c : o.children()) walk(*c);
  };
  for (const auto& root : world.roots()) walk(*root);
}

void InterfacePass::draw(const engine::World& world, const State& state) {
  portrait_ = engine::screenShape(world);
  drawNameLabels(world);
  for (engine::Object* o : engine::interfaceObjects(world)) {
    const engine::Rect& clip = o->widget->clip;
    if (clip.w <= 0.0f || clip.h <= 0.0f) continue;
    drawWidget(*o, state);
  }
  if (!state.notice.empty() && state.noticeOpacity > 0.0f) {
    const float s = engine::interfaceScale(world);
    const text::Block& b =
        block(state.notice, false, 1e4f, 18.0f * s, text::Face::Bold, text::Align::Left);
    const float w = b.width + 40.0f * s, h = 52.0f * s;
    const RectF r{(world.screenSize().x - w) * 0.5f, 96.0f * s, w, h};
    r_.setOpacity(state.noticeOpacity);
    r_.panel(r, h * 0.5f, kGlass, Color{0.31f, 0.82f, 1.0f, 0.5f}, s, 12.0f * s);
    r_.text(b, r.x + 20.0f * s, r.y + (h + b.height) * 0.5f, kText, kClear, 0.0f);
    r_.setOpacity(1.0f);
  }
}

void InterfacePass::drawBanner(const engine::World& world) {
  const glm::vec2 screen = world.screenSize();
  const float s = engine::interfaceScale(world);
  const float w = std::min(screen.x, 468.0f * s), h = 40.0f * s;
  const RectF r{(screen.x - w) * 0.5f, 0.0f, w, h};
  r_.panel(r, 8.0f * s, hex(0x141B3A, 0.92f), kGlassBorder, s, 0.0f);
  const text::Block& b = block("Orrery · the solar system in your pocket", false, w, 15.0f * s,
                               text::Face::Regular, text::Align::Center);
  r_.text(b, r.x, r.y + (h + b.height) * 0.5f, kTextSoft, kClear, 0.0f);
}

}  // namespace interface
