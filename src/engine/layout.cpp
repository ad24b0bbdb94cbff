#include "engine/layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object.hpp"
#include "engine/world.hpp"

namespace engine {

Rect Rect::intersect(const Rect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(right(), o.right()), y1 = std::min(top(), o.top());
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float RoughMeasure::width(std::string_view text, bool, float size) {
  float widest = 0.0f, line = 0.0f;
  for (unsigned char c : text) {
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0.0f;
    } else if ((c & 0xC0) != 0x80) {
      line += 0.5f * size;
    }
  }
  return std::max(widest, line);
}

float RoughMeasure::height(std::string_view text, bool, float width, float size) {
  if (text.empty()) return 0.0f;
  const float perLine = std::max(1.0f, std::floor(width / (0.5f * size)));
  float lines = 0.0f, run = 0.0f;
  for (unsigned char c : text) {
    if (c == '\n') {
      lines += std::max(1.0f, std::ceil(run / perLine));
      run = 0.0f;
    } else if ((c & 0xC0) != 0x80) {
      run += 1.0f;
    }
  }
  lines += std::max(1.0f, std::ceil(run / perLine));
  return lines * 1.35f * size;
}

PanelMotion panelMotion(std::string_view clip, float t) {
  t = std::clamp(std::isfinite(t) ? t : 1.0f, 0.0f, 1.0f);
  const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  PanelMotion m;
  if (clip.find("slide-in") != std::string_view::npos) {
    m.offset = glm::vec2(0.0f, -40.0f * (1.0f - eased));
    m.opacity = eased;
  } else if (clip.find("fade-in") != std::string_view::npos) {
    m.opacity = eased;
  } else if (clip.find("fold-away") != std::string_view::npos ||
             clip.find("fade-out") != std::string_view::npos) {
    m.offset = glm::vec2(0.0f, -40.0f * eased);
    m.opacity = 1.0f - eased;
  }
  return m;
}

namespace {

struct Layout {
  TextMeasure& measure;
  ScreenShape shape;
  float scale;
  Rect screen;
  int order = 0;

  const Placement& placement(const Widget& w) const { return w.placement(shape); }

  static bool shownWidget(const Object& o) { return o.active() && o.widget; }

  float textHeight(const Object& o, float width) const {
    if (!o.label || o.label->text.empty()) return 0.0f;
    const Widget& w = *o.widget;
    return measure.height(o.label->text, w.markup, std::max(1.0f, width), w.textSize * scale);
  }

  // The height a widget takes when given `width`, as a stack or a fitted parent sees it.
  float naturalHeight(const Object& o, float width) {
    const Placement& p = placement(*o.widget);
    if (!p.fit) return std::max(0.0f, p.size.y * scale);
    const float inner = width - (p.padding.x + p.padding.z) * scale;
    float h = textHeight(o, inner);
    h = std::max(h, stackHeight(o, p, inner));
    h += (p.padding.y + p.padding.w) * scale;
    if (p.maxHeight > 0.0f) h = std::min(h, p.maxHeight * scale);
    return h;
  }

  float childWidth(const Object& child, float inner) const {
    const Placement& cp = placement(*child.widget);
    return cp.size.x > 0.0f ? std::min(cp.size.x * scale, inner) : inner;
  }

  // Widths of a horizontal stack's children: fixed sizes first, the rest share what is left.
  std::vector<float> rowWidths(const std::vector<Object*>& kids, const Placement& p, float inner) {
    std::vector<float> widths(kids.size(), 0.0f);
    float fixed = 0.0f;
    int shares = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
      const Placement& cp = placement(*kids[i]->widget);
      if (cp.size.x > 0.0f) {
        widths[i] = cp.size.x * scale;
        fixed += widths[i];
      } else {
        ++shares;
      }
    }
    const float gaps = p.spacing * scale * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
    const float share =
        shares ? std::max(0.0f, (inner - fixed - gaps) / static_cast<float>(shares)) : 0.0f;
    for (std::size_t i = 0; i < kids.size(); ++i) {
      if (widths[i] == 0.0f) widths[i] = share;
    }
    return widths;
  }

  std::vector<Object*> stacked(const Object& o) const {
    std::vector<Object*> kids;
    for (const auto& c : o.children()) {
      if (shownWidget(*c) && !placement(*c->widget).free) kids.push_back(c.get());
    }
    return kids;
  }

  float gridCell(const Placement& p, float inner) const {
    const float cols = static_cast<float>(std::max(1, p.columns));
    return std::max(0.0f, (inner - p.spacing * scale * (cols - 1.0f)) / cols);
  }

  float stackHeight(const Object& o, const Placement& p, float inner) {
    const auto kids = stacked(o);
    if (kids.empty()) return 0.0f;
    const float gap = p.spacing * scale;
    switch (p.stack) {
      case Placement::Stack::None:
        if (!p.scroll) return 0.0f;
        [[fallthrough]];
      case Placement::Stack::Vertical: {
        float h = 0.0f;
        for (Object* k : kids) h += naturalHeight(*k, childWidth(*k, inner));
        return h + gap * static_cast<float>(kids.size() - 1);
      }
      case Placement::Stack::Horizontal: {
        const auto widths = rowWidths(kids, p, inner);
        float h = 0.0f;
        for (std::size_t i = 0; i < kids.size(); ++i)
          h = std::max(h, naturalHeight(*kids[i], widths[i]));
        return h;
      }
      case Placement::Stack::Grid: {
        const float cell = gridCell(p, inner);
        const std::size_t cols = static_cast<std::size_t>(std::max(1, p.columns));
        float h = 0.0f;
        for (std::size_t row = 0; row * cols < kids.size(); ++row) {
          float rowH = 0.0f;
          for (std::size_t i = row * cols; i < std::min(kids.size(), (row + 1) * cols); ++i) {
            rowH = std::max(rowH, naturalHeight(*kids[i], cell));
          }
          h += rowH + (row ? gap : 0.0f);
        }
        return h;
      }
    }
    return 0.0f;
  }

  Rect fromAnchors(const Object& o, const Rect& parent) {
    const Placement& p = placement(*o.widget);
    const float ax0 = parent.x + parent.w * p.anchorMin.x;
    const float ax1 = parent.x + parent.w * p.anchorMax.x;
    const float ay0 = parent.y + parent.h * p.anchorMin.y;
    const float ay1 = parent.y + parent.h * p.anchorMax.y;
    float w = (ax1 - ax0) + p.size.x * scale;
    if (p.maxWidth > 0.0f) w = std::min(w, p.maxWidth * scale);
    const float px = ax0 + (ax1 - ax0) * p.pivot.x + p.offset.x * scale;
    // A text held narrower on a phone wraps to more lines: its height is measured at the width
    // it will have, not at the one it asked for.
    if (shape.compact && !o.widget->overModels && sticksOutAcross(px - w * p.pivot.x, w, parent))
      w = std::min(w, heldWidth(parent));
    float h = p.fit ? naturalHeight(o, w) : (ay1 - ay0) + p.size.y * scale;
    // A fitted panel never grows past its anchors' room, when it has some, less a negative
    // size's margins.
    if (p.fit && ay1 > ay0) h = std::min(h, std::max(0.0f, (ay1 - ay0) + p.size.y * scale));
    const float py = ay0 + (ay1 - ay0) * p.pivot.y + p.offset.y * scale;
    Rect r{px - w * p.pivot.x, py - h * p.pivot.y, std::max(0.0f, w), std::max(0.0f, h)};
    // A target over a model stays centred on its body, wherever the body is.
    if (shape.compact && !o.widget->overModels) r = within(r, parent);
    return r;
  }

  static bool sticksOutAcross(float x, float w, const Rect& parent) {
    const float slop = 0.5f;
    return x < parent.x - slop || x + w > parent.right() + slop;
  }

  // The widest a phone lets an object be in `parent`: the parent itself, less the screen's margin
  // when it spans the screen.
  float heldWidth(const Rect& parent) const {
    const bool screenWide = parent.x == screen.x && parent.w == screen.w && parent.h == screen.h;
    const float m = screenWide ? kCompactMarginDp * scale : 0.0f;
    return parent.w - 2.0f * m > 0.0f ? parent.w - 2.0f * m : parent.w;
  }

  // On a phone nothing stands past its parent (or past the screen's margin): what is wider or
  // taller is held to it, and moved in from where it would stick out.
  Rect within(Rect r, const Rect& parent) const {
    const float slop = 0.5f;
    if (r.x >= parent.x - slop && r.right() <= parent.right() + slop && r.y >= parent.y - slop &&
        r.top() <= parent.top() + slop)
      return r;
    const bool screenWide = parent.x == screen.x && parent.w == screen.w && parent.h == screen.h;
    const float m = screenWide ? kCompactMarginDp * scale : 0.0f;
    const float x0 = parent.x + m, x1 = parent.right() - m;
    const float y0 = parent.y + m, y1 = parent.top() - m;
    if (x1 <= x0 || y1 <= y0) return r;
    r.w = std::min(r.w, x1 - x0);
    r.h = std::min(r.h, y1 - y0);
    r.x = std::clamp(r.x, x0, x1 - r.w);
    r.y = std::clamp(r.y, y0, y1 - r.h);
    return r;
  }

  // Lays out everything below a non-widget object (or a root) in `parent`.
  void passThrough(Object& o, const Rect& parent, const Rect& clip, float opacity) {
    for (std::size_t i = 0; i < o.children().size(); ++i) {
      Object& c = *o.children()[i];
      if (!c.active()) continue;
      if (c.widget)
        place(c, fromAnchors(c, parent), clip, opacity);
      else
        passThrough(c, parent, clip, opacity);
    }
  }

  void place(Object& o, Rect r, const Rect& clip, float opacity) {
    Widget& w = *o.widget;
    const Placement& p = placement(w);
    if (o.animator && o.animator->enabled && !o.animator->clip.empty()) {
      const float t = o.animator->length > 0.0f ? o.animator->clock / o.animator->length : 1.0f;
      const PanelMotion m = panelMotion(o.animator->clip, t);
      r.x += m.offset.x * scale;
      r.y += m.offset.y * scale;
      opacity *= m.opacity;
    }
    w.rect = r;
    w.clip = clip.intersect(r);
    // A finger covers more than a small control draws: its press reaches it over a square of
    // kTouchDp around its middle, within what its parent shows of it and the screen.
    const float finger = kTouchDp * scale;
    const float gw = std::max(r.w, finger), gh = std::max(r.h, finger);
    w.hit = clip.intersect(screen).intersect(
        Rect{r.x - (gw - r.w) * 0.5f, r.y - (gh - r.h) * 0.5f, gw, gh});
    w.laidOut = true;
    w.opacity = opacity;
    w.scale = scale;
    w.order = order++;

    Rect inner{r.x + p.padding.x * scale, r.y + p.padding.w * scale,
               r.w - (p.padding.x + p.padding.z) * scale,
               r.h - (p.padding.y + p.padding.w) * scale};
    inner.w = std::max(0.0f, inner.w);
    inner.h = std::max(0.0f, inner.h);
    Rect childClip = w.clip;
    float shift = 0.0f;
    if (p.scroll) {
      childClip = clip.intersect(r);
      w.contentHeight = std::max(textHeight(o, inner.w), stackHeight(o, p, inner.w));
      const float room = std::max(0.0f, w.contentHeight - inner.h);
      w.scrollRoom = room;
      // Shown again, a text is read from its beginning.
      if (!w.laidOutBefore) w.scrollOffset = 0.0f;
      w.scrollOffset = std::clamp(w.scrollOffset, 0.0f, room);
      shift = w.scrollOffset;
    } else {
      // Children may stick out of a panel (a close control on its corner): only scroll views
      // clip.
      childClip = clip;
      w.contentHeight = 0.0f;
      w.scrollOffset = 0.0f;
      w.scrollRoom = 0.0f;
    }

    if (p.stack == Placement::Stack::None && !p.scroll) {
      passThrough(o, r, childClip, opacity);
      return;
    }
    const auto kids = stacked(o);
    const float gap = p.spacing * scale;
    float top = inner.top() + shift;
    auto alignX = [&](const Object& k, float width) {
      const Placement& kp = placement(*k.widget);
      return inner.x + (inner.w - width) * kp.anchorMin.x;
    };
    switch (p.stack) {
      case Placement::Stack::None:
      case Placement::Stack::Vertical: {
        std::vector<float> heights(kids.size());
        float total = gap * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
        for (std::size_t i = 0; i < kids.size(); ++i) {
          heights[i] = naturalHeight(*kids[i], childWidth(*kids[i], inner.w));
          total += heights[i];
        }
        // A stack held shorter than its content (a panel at its greatest height) takes the
        // difference from its scroll views, which scroll what no longer fits.
        float excess = p.scroll ? 0.0f : total - inner.h;
        for (std::size_t i = 0; i < kids.size() && excess > 0.5f; ++i) {
          if (!placement(*kids[i]->widget).scroll) continue;
          const float floor = std::min(heights[i], 96.0f * scale);
          const float cut = std::min(excess, heights[i] - floor);
          heights[i] -= cut;
          excess -= cut;
        }
        for (std::size_t i = 0; i < kids.size(); ++i) {
          Object* k = kids[i];
          const float kw = childWidth(*k, inner.w);
          const float kh = heights[i];
          const float x = alignX(*k, kw) + placement(*k->widget).offset.x * scale;
          place(*k, Rect{x, top - kh, kw, kh}, childClip, opacity);
          top -= kh + gap;
        }
        break;
      }
      case Placement::Stack::Horizontal: {
        const auto widths = rowWidths(kids, p, inner.w);
        float total = gap * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
        for (float kw : widths) total += kw;
        // A row narrower than its room sits as its first child's anchor says.
        float x = inner.x;
        if (!kids.empty())
          x += std::max(0.0f, inner.w - total) * placement(*kids[0]->widget).anchorMin.x;
        for (std::size_t i = 0; i < kids.size(); ++i) {
          const float kh =
              std::min(inner.h > 0.0f ? inner.h : 1e9f, naturalHeight(*kids[i], widths[i]) > 0.0f
                                                            ? naturalHeight(*kids[i], widths[i])
                                                            : inner.h);
          const float y = inner.y + (inner.h - kh) * 0.5f + shift;
          place(*kids[i], Rect{x, y, widths[i], kh}, childClip, opacity);
          x += widths[i] + gap;
        }
        break;
      }
      case Placement::Stack::Grid: {
        const float cell = gridCell(p, inner.w);
        const std::size_t cols = static_cast<std::size_t>(std::max(1, p.columns));
        for (std::size_t row = 0; row * cols < kids.size(); ++row) {
          const std::size_t end = std::min(kids.size(), (row + 1) * cols);
          float rowH = 0.0f;
          for (std::size_t i = row * cols; i < end; ++i)
            rowH = std::max(rowH, naturalHeight(*kids[i], cell));
          // A short last row is centred.
          const float used = static_cast<float>(end - row * cols);
          float x = inner.x + (static_cast<float>(cols) - used) * (cell + gap) * 0.5f;
          for (std::size_t i = row * cols; i < end; ++i) {
            place(*kids[i], Rect{x, top - rowH, cell, rowH}, childClip, opacity);
            x += cell + gap;
          }
          top -= rowH + gap;
        }
        break;
      }
    }
    // Children that are not widgets still see the panel's rectangle, and free ones are placed
    // in it by their anchors.
    for (const auto& c : o.children()) {
      if (!c->active()) continue;
      if (!c->widget)
        passThrough(*c, r, childClip, opacity);
      else if (placement(*c->widget).free)
        place(*c, fromAnchors(*c, r), childClip, opacity);
    }
  }
};

void forget(Object& o) {
  if (o.widget) {
    o.widget->laidOutBefore = o.widget->laidOut;
    o.widget->laidOut = false;
  }
  for (const auto& c : o.children()) forget(*c);
}

void collect(Object& o, std::vector<Object*>& out) {
  if (!o.active()) return;
  if (o.widget && o.widget->laidOut) out.push_back(&o);
  for (const auto& c : o.children()) collect(*c, out);
}

}  // namespace

ScreenShape screenShape(const World& world) {
  const glm::vec2 screen = world.screenSize();
  const float shorter = std::min(screen.x, screen.y) / world.pixelRatio();
  return ScreenShape{screen.y > screen.x, shorter < kCompactDp};
}

float interfaceScale(const World& world) {
  const glm::vec2 screen = world.screenSize();
  const float ratio = world.pixelRatio();
  if (screenShape(world).compact) return ratio;
  // Tablets and desktops keep the look their placements were drawn for at a shorter side of
  // 720 dp: a little smaller down to the compact class, and a little larger on a big monitor,
  // whose room the anchors give to the models rather than to ever larger text.
  const float shorter = std::min(screen.x, screen.y) / ratio;
  return ratio * std::clamp(shorter / 720.0f, kCompactDp / 720.0f, 1.25f);
}

void layoutInterface(World& world, TextMeasure& measure) {
  const glm::vec2 screen = world.screenSize();
  const Rect whole{0.0f, 0.0f, screen.x, screen.y};
  Layout l{measure, screenShape(world), interfaceScale(world), whole};
  for (const auto& root : world.roots()) forget(*root);
  for (const auto& root : world.roots()) {
    if (!root->active()) continue;
    if (root->widget)
      l.place(*root, l.fromAnchors(*root, whole), whole, 1.0f);
    else
      l.passThrough(*root, whole, whole, 1.0f);
  }
}

std::vector<Object*> interfaceObjects(const World& world) {
  std::vector<Object*> out;
  for (const auto& root : world.roots()) collect(*root, out);
  std::stable_sort(out.begin(), out.end(), [](const Object* a, const Object* b) {
    return a->widget->order < b->widget->order;
  });
  return out;
}

namespace {
bool under(const Object& o, glm::vec2 point) {
  const Widget& w = *o.widget;
  return w.opacity > 0.05f && w.clip.contains(point) && w.rect.contains(point);
}

bool withinReach(const Object& o, glm::vec2 point) {
  const Widget& w = *o.widget;
  return w.opacity > 0.05f && w.hit.contains(point);
}

// How far a point lies from a rectangle, squared: 0 inside.
float apart(const Rect& r, glm::vec2 p) {
  const float dx = std::max({r.x - p.x, 0.0f, p.x - r.right()});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - r.top()});
  return dx * dx + dy * dy;
}

// Where the objects a reader can reach begin, back to front: at the front-most modal (a card or
// a reading panel), or at the first object when none shows.
std::size_t reachFrom(const std::vector<Object*>& objects) {
  for (std::size_t i = objects.size(); i-- > 0;) {
    if (isModal(*objects[i]->widget)) return i;
  }
  return 0;
}
}  // namespace

// A card and a reading panel dim what they stand over, and so hold the input: what is dimmed is
// out of reach until they close.
bool isModal(const Widget& w) {
  return styleInfo(w.style).modal && w.opacity > 0.05f && !w.clip.empty();
}

Object* frontModal(const World& world) {
  const auto objects = interfaceObjects(world);
  const std::size_t from = reachFrom(objects);
  return from < objects.size() && isModal(*objects[from]->widget) ? objects[from] : nullptr;
}

Object* interfaceHit(const World& world, glm::vec2 point) {
  const auto objects = interfaceObjects(world);
  const std::size_t from = reachFrom(objects);
  // A control drawn under the point takes the press; else the nearest of those whose reach
  // covers it, in front of the first panel that does. Targets over the models (bodies drawn
  // close together, whose reaches overlap) give the press to the body whose centre is nearest.
  Object* near = nullptr;
  float nearest = 0.0f;
  Object* body = nullptr;
  float nearestBody = 0.0f;
  bool bodyUnder = false;
  const auto chosen = [&]() -> Object* {
    if (body && (bodyUnder || !near)) return body;
    return near;
  };
  for (std::size_t i = objects.size(); i-- > from;) {
    Object& o = *objects[i];
    if (o.button && o.widget->overModels && withinReach(o, point)) {
      const Rect& r = o.widget->rect;
      const glm::vec2 d = glm::vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f) - point;
      const float squared = d.x * d.x + d.y * d.y;
      if (!body || squared < nearestBody) {
        body = &o;
        nearestBody = squared;
      }
      bodyUnder = bodyUnder || under(o, point);
      continue;
    }
    if (o.button && withinReach(o, point)) {
      if (under(o, point)) return body && bodyUnder ? body : &o;
      const float d = apart(o.widget->rect, point);
      if (!near || d < nearest) {
        near = &o;
        nearest = d;
      }
      continue;
    }
    if (!under(o, point)) continue;
    if (o.widget->blocks && !styleInfo(o.widget->style).textOnly) {
      Object* c = chosen();
      return c ? c : &o;
    }
  }
  if (Object* c = chosen()) return c;
  // Outside a modal a press stops on it: what it stands over is out of reach.
  if (from < objects.size() && isModal(*objects[from]->widget)) return objects[from];
  return nullptr;
}

Object* scrollViewAt(const World& world, glm::vec2 point) {
  const auto objects = interfaceObjects(world);
  const ScreenShape shape = screenShape(world);
  const std::size_t from = reachFrom(objects);
  for (std::size_t i = objects.size(); i-- > from;) {
    Object& o = *objects[i];
    if (under(o, point) && o.widget->placement(shape).scroll) return &o;
  }
  return nullptr;
}

void scrollBy(Object& view, float pixels) {
  if (!view.widget || !std::isfinite(pixels)) return;
  Widget& w = *view.widget;
  w.scrollOffset = std::clamp(w.scrollOffset + pixels, 0.0f, w.scrollRoom);
}

}  // namespace engine
