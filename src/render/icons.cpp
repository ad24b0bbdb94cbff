#include "render/icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace render {

namespace {

using glm::vec2;
constexpr float kPi = 3.14159265358979f;
constexpr float kStroke = 0.085f;

// A shape as a signed distance on the unit square (y down), negative inside.
using Shape = std::function<float(vec2)>;

float segmentDistance(vec2 p, vec2 a, vec2 b) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

Shape line(std::vector<vec2> points, float width = kStroke) {
  return [points = std::move(points), width](vec2 p) {
    float d = 1e9f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      d = std::min(d, segmentDistance(p, points[i], points[i + 1]));
    }
    return d - width * 0.5f;
  };
}
Shape disc(vec2 c, float r) {
  return [c, r](vec2 p) { return glm::length(p - c) - r; };
}
Shape circle(vec2 c, float r, float width = kStroke) {
  return [c, r, width](vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; };
}
Shape arc(vec2 c, float r, float from, float to, float width = kStroke) {
  return [c, r, from, to, width](vec2 p) {
    const vec2 q = p - c;
    const float a = std::atan2(q.y, q.x);
    if (a >= from && a <= to) return std::abs(glm::length(q) - r) - width * 0.5f;
    const vec2 e0 = c + r * vec2(std::cos(from), std::sin(from));
    const vec2 e1 = c + r * vec2(std::cos(to), std::sin(to));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - width * 0.5f;
  };
}
Shape polygon(std::vector<vec2> v) {
  return [v = std::move(v)](vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const vec2 e = v[j] - v[i], w = p - v[i];
      const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}
Shape roundRect(vec2 lo, vec2 hi, float radius, float width = -1.0f) {
  return [lo, hi, radius, width](vec2 p) {
    const vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const vec2 q = glm::abs(p - c) - half + radius;
    const float d =
        glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    return width > 0.0f ? std::abs(d) - width * 0.5f : d;
  };
}
// An ellipse's outline, turned by `angle`; the distance is approximate but good near the curve.
Shape ellipse(vec2 c, vec2 radii, float angle, float width = kStroke) {
  return [c, radii, angle, width](vec2 p) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    const vec2 d = p - c;
    const vec2 q{ca * d.x + sa * d.y, -sa * d.x + ca * d.y};
    const float k0 = glm::length(q / radii);
    const float k1 = glm::length(q / (radii * radii));
    const float dist = k1 > 1e-6f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
    return std::abs(dist) - width * 0.5f;
  };
}
// Only the part of a shape on one side of a line through `at` (the side `normal` points to).
Shape clipped(Shape s, vec2 at, vec2 normal) {
  return [s = std::move(s), at, normal](vec2 p) {
    return std::max(s(p), -glm::dot(p - at, glm::normalize(normal)));
  };
}

struct Step {
  bool cut;
  Shape shape;
};
struct Icon {
  std::string_view name;
  std::vector<Step> steps;
};

Step add(Shape s) {
  return {false, std::move(s)};
}
Step cut(Shape s) {
  return {true, std::move(s)};
}

float evaluate(const Icon& icon, vec2 p) {
  float d = 1e9f;
  for (const Step& s : icon.steps) {
    const float v = s.shape(p);
    d = s.cut ? std::max(d, -v) : std::min(d, v);
  }
  return d;
}

std::vector<Icon> icons() {
  std::vector<Icon> out;
  out.push_back({"close",
                 {add(line({{0.26f, 0.26f}, {0.74f, 0.74f}}, 0.1f)),
                  add(line({{0.74f, 0.26f}, {0.26f, 0.74f}}, 0.1f))}});
  out.push_back({"back",
                 {add(line({{0.24f, 0.5f}, {0.78f, 0.5f}})),
                  add(line({{0.47f, 0.26f}, {0.24f, 0.5f}, {0.47f, 0.74f}}))}});
  out.push_back({"home",
                 {add(line({{0.14f, 0.5f}, {0.5f, 0.17f}, {0.86f, 0.5f}})),
                  add(line({{0.26f, 0.42f}, {0.26f, 0.83f}, {0.74f, 0.83f}, {0.74f, 0.42f}})),
                  add(line({{0.43f, 0.83f}, {0.43f, 0.62f}, {0.57f, 0.62f}, {0.57f, 0.83f}}))}});
  out.push_back({"cube",
                 {add(line({{0.5f, 0.14f},
                            {0.83f, 0.32f},
                            {0.83f, 0.68f},
                            {0.5f, 0.86f},
                            {0.17f, 0.68f},
                            {0.17f, 0.32f},
                            {0.5f, 0.14f}})),
                  add(line({{0.17f, 0.32f}, {0.5f, 0.5f}, {0.83f, 0.32f}})),
                  add(line({{0.5f, 0.5f}, {0.5f, 0.86f}}))}});
  out.push_back(
      {"frame",
       {add(roundRect({0.14f, 0.2f}, {0.86f, 0.8f}, 0.06f, kStroke)),
        add(polygon(
            {{0.22f, 0.72f}, {0.42f, 0.46f}, {0.54f, 0.6f}, {0.64f, 0.5f}, {0.78f, 0.72f}})),
        add(disc({0.66f, 0.35f}, 0.065f))}});
  const std::vector<vec2> speaker{{0.14f, 0.4f}, {0.3f, 0.4f}, {0.5f, 0.22f},
                                  {0.5f, 0.78f}, {0.3f, 0.6f}, {0.14f, 0.6f}};
  out.push_back({"music-on",
                 {add(polygon(speaker)), add(arc({0.5f, 0.5f}, 0.16f, -0.9f, 0.9f, 0.075f)),
                  add(arc({0.5f, 0.5f}, 0.3f, -0.9f, 0.9f, 0.075f))}});
  out.push_back({"music-off",
                 {add(polygon(speaker)), add(line({{0.62f, 0.38f}, {0.86f, 0.62f}}, 0.075f)),
                  add(line({{0.86f, 0.38f}, {0.62f, 0.62f}}, 0.075f))}});
  {
    std::vector<vec2> star;
    for (int i = 0; i < 10; ++i) {
      const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
      const float r = i % 2 == 0 ? 0.41f : 0.17f;
      star.push_back({0.5f + r * std::cos(a), 0.54f + r * std::sin(a)});
    }
    out.push_back({"star", {add(polygon(star))}});
  }
  out.push_back({"share",
                 {add(line({{0.3f, 0.5f}, {0.72f, 0.26f}}, 0.06f)),
                  add(line({{0.3f, 0.5f}, {0.72f, 0.74f}}, 0.06f)), add(disc({0.72f, 0.26f}, 0.1f)),
                  add(disc({0.3f, 0.5f}, 0.1f)), add(disc({0.72f, 0.74f}, 0.1f))}});
  out.push_back({"explore",
                 {add(circle({0.5f, 0.5f}, 0.37f, 0.075f)),
                  add(polygon({{0.68f, 0.32f}, {0.55f, 0.55f}, {0.32f, 0.68f}, {0.45f, 0.45f}}))}});
  {
    Icon gear{"settings", {add(disc({0.5f, 0.5f}, 0.27f))}};
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4.0f;
      const vec2 d{std::cos(a), std::sin(a)};
      gear.steps.push_back(add(line({vec2(0.5f) + d * 0.24f, vec2(0.5f) + d * 0.37f}, 0.13f)));
    }
    gear.steps.push_back(cut(disc({0.5f, 0.5f}, 0.11f)));
    out.push_back(std::move(gear));
  }
  out.push_back({"topics",
                 {add(roundRect({0.17f, 0.17f}, {0.46f, 0.46f}, 0.06f)),
                  add(roundRect({0.54f, 0.17f}, {0.83f, 0.46f}, 0.06f)),
                  add(roundRect({0.17f, 0.54f}, {0.46f, 0.83f}, 0.06f)),
                  add(roundRect({0.54f, 0.54f}, {0.83f, 0.83f}, 0.06f))}});
  out.push_back({"one-by-one",
                 {add(roundRect({0.33f, 0.22f}, {0.67f, 0.78f}, 0.05f, kStroke)),
                  add(line({{0.2f, 0.37f}, {0.11f, 0.5f}, {0.2f, 0.63f}}, 0.07f)),
                  add(line({{0.8f, 0.37f}, {0.89f, 0.5f}, {0.8f, 0.63f}}, 0.07f))}});
  out.push_back(
      {"open",
       {add(line({{0.5f, 0.26f}, {0.2f, 0.26f}, {0.2f, 0.8f}, {0.74f, 0.8f}, {0.74f, 0.5f}})),
        add(line({{0.44f, 0.56f}, {0.8f, 0.2f}})),
        add(line({{0.56f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.44f}}))}});
  out.push_back({"chevron", {add(line({{0.38f, 0.2f}, {0.66f, 0.5f}, {0.38f, 0.8f}}, 0.1f))}});
  {
    const vec2 c{0.5f, 0.5f};
    const vec2 p1 = c + 0.25f * vec2(std::cos(-0.7f), std::sin(-0.7f));
    const vec2 p2 = c + 0.4f * vec2(std::cos(2.6f), std::sin(2.6f));
    out.push_back(
        {"solar-system",
         {add(circle(c, 0.25f, 0.04f)), add(circle(c, 0.4f, 0.04f)), cut(disc(p1, 0.095f)),
          cut(disc(p2, 0.11f)), add(disc(p1, 0.055f)), add(disc(p2, 0.07f)), add(disc(c, 0.12f))}});
  }
  {
    const vec2 c{0.5f, 0.5f};
    const float tilt = -0.35f;
    const vec2 across{std::cos(tilt), std::sin(tilt)};
    const vec2 down{-across.y, across.x};
    const Shape ringShape = ellipse(c, {0.43f, 0.12f}, tilt, 0.06f);
    const Shape front = clipped(ringShape, c, down);
    // The whole ring, hidden behind the planet; then the planet; then a gap and the ring's
    // front half where it passes before the planet.
    const Shape gap = [front, c](vec2 p) {
      return std::max(front(p) - 0.035f, glm::length(p - c) - 0.25f);
    };
    out.push_back(
        {"planets",
         {add(ringShape), cut(disc(c, 0.25f)), add(disc(c, 0.21f)), cut(gap), add(front)}});
  }
  out.push_back({"moons", {add(disc({0.5f, 0.5f}, 0.35f)), cut(disc({0.65f, 0.38f}, 0.3f))}});
  out.push_back(
      {"small-bodies",
       {add(disc({0.66f, 0.34f}, 0.14f)), add(line({{0.56f, 0.44f}, {0.18f, 0.82f}}, 0.07f)),
        add(line({{0.52f, 0.32f}, {0.2f, 0.56f}}, 0.05f)),
        add(line({{0.68f, 0.48f}, {0.44f, 0.8f}}, 0.05f))}});
  {
    Icon regions{"regions", {add(disc({0.5f, 0.5f}, 0.09f))}};
    for (int i = 0; i < 14; ++i) {
      const float a = static_cast<float>(i) * 2.0f * kPi / 14.0f + 0.2f;
      const float r = 0.035f + 0.02f * static_cast<float>((i * 7) % 3);
      regions.steps.push_back(
          add(disc({0.5f + 0.37f * std::cos(a), 0.5f + 0.2f * std::sin(a)}, r)));
    }
    out.push_back(std::move(regions));
  }
  {
    Icon sun{"sun", {add(disc({0.5f, 0.5f}, 0.2f))}};
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * kPi / 4.0f;
      const vec2 d{std::cos(a), std::sin(a)};
      sun.steps.push_back(add(line({vec2(0.5f) + d * 0.3f, vec2(0.5f) + d * 0.41f}, 0.07f)));
    }
    out.push_back(std::move(sun));
  }
  return out;
}

struct Alias {
  std::string_view from, to;
};
constexpr std::array<Alias, 4> kAliases{
    {{"model-view", "cube"}, {"picture-view", "frame"}, {"music", "music-on"}, {"rate", "star"}}};

}  // namespace

const IconAtlas::Entry* IconAtlas::find(std::string_view name) const {
  if (name.rfind("icon-", 0) == 0) name.remove_prefix(5);
  for (const Alias& a : kAliases) {
    if (name == a.from) name = a.to;
  }
  for (const auto& [n, e] : entries) {
    if (n == name) return &e;
  }
  return nullptr;
}

IconAtlas makeIconAtlas() {
  IconAtlas atlas;
  atlas.cell = 96;
  atlas.spread = 8.0f;
  const std::vector<Icon> all = icons();
  const int perRow = 10;
  const int rows = (static_cast<int>(all.size()) + perRow - 1) / perRow;
  atlas.size = 1024;
  while (atlas.size < rows * atlas.cell) atlas.size *= 2;
  atlas.pixels.assign(static_cast<std::size_t>(atlas.size) * static_cast<std::size_t>(atlas.size),
                      0);
  for (std::size_t k = 0; k < all.size(); ++k) {
    const int cx = static_cast<int>(k) % perRow * atlas.cell;
    const int cy = static_cast<int>(k) / perRow * atlas.cell;
    atlas.entries.push_back({all[k].name, {cx, cy}});
    for (int y = 0; y < atlas.cell; ++y) {
      for (int x = 0; x < atlas.cell; ++x) {
        const vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(atlas.cell),
                     (static_cast<float>(y) + 0.5f) / static_cast<float>(atlas.cell)};
        const float texels = evaluate(all[k], p) * static_cast<float>(atlas.cell);
        const float value = std::clamp(0.5f - texels / (2.0f * atlas.spread), 0.0f, 1.0f);
        atlas.pixels[static_cast<std::size_t>(cy + y) * static_cast<std::size_t>(atlas.size) +
                     static_cast<std::size_t>(cx + x)] =
            static_cast<std::uint8_t>(std::lround(value * 255.0f));
      }
    }
  }
  return atlas;
}

}  // namespace render
