#include "render/procedural.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "render/noise.hpp"

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;

std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
// The sRGB transfer curve: a straight line near black, where the power curve would be too steep,
// then the power part. Linear 0.5 comes out as about 0.735, byte 188.
float encodeSrgb(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}
// Colour goes through the sRGB curve, but alpha is stored as it is, since it is a coverage and not
// a light level.
void put(Image& image, int x, int y, glm::vec3 linear, float alpha = 1.0f) {
  std::uint8_t* p = image.at(x, y);
  p[0] = toByte(encodeSrgb(linear.r));
  p[1] = toByte(encodeSrgb(linear.g));
  p[2] = toByte(encodeSrgb(linear.b));
  p[3] = toByte(alpha);
}
Image blank(int w, int h) {
  Image image;
  image.width = w;
  image.height = h;
  // The sides are widened before they are multiplied, so the byte count is not worked out in int.
  // Zeros make the image transparent black until it is drawn.
  image.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  return image;
}

// A unit vector with y to the north: longitude 0 on the equator gives (0, 0, -1), and a quarter
// turn east gives +x. Noise is sampled at this vector rather than at longitude and latitude, so
// the map's left and right edges meet without a seam and the poles are not pinched.
glm::vec3 direction(float lon, float lat) {
  return {std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon)};
}

// Lets a style ask for more colours than the palette has: with one palette colour, index 1 gives
// the base colour times fallbackScale, darker below one and brighter above.
glm::vec3 colorAt(const Material& m, std::size_t i, float fallbackScale) {
  return i < m.palette.size() ? m.palette[i] : m.color * fallbackScale;
}

// Also works with a above b, which many callers use to fade out: smoothstep(1.0, 0.3, x) is 0 at x
// = 1, 0.5 at 0.65 and 1 from 0.3 down. The two edges must differ, as their difference is the
// divisor.
float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

struct Crater {
  glm::vec3 centre;
  float cosRadius, radius;
  float depth;
};
// Each crater takes its random numbers in a fixed order: size, place, depth. Another order or an
// extra draw would move the craters of each body that has them.
std::vector<Crater> craters(std::uint32_t seed, int count, float smallest, float largest) {
  Random random(seed ^ 0xC7A7E125u);
  std::vector<Crater> out;
  for (int i = 0; i < count; ++i) {
    // Many small craters, few large ones.
    const float t = random.uniform();
    // Cubing t crowds the sizes towards the smallest: between 0.02 and 0.25, t = 0.5 gives 0.02 *
    // 12.5^0.125, about 0.027, where an uncubed t would give about 0.071.
    const float r = smallest * std::pow(largest / smallest, t * t * t);
    out.push_back({random.onSphere(), std::cos(r * 1.3f), r, random.range(0.6f, 1.0f)});
  }
  return out;
}
// Height of the crater field at a direction: bowls below zero, rims above.
float craterHeight(const std::vector<Crater>& field, glm::vec3 dir) {
  float h = 0.0f;
  for (const Crater& c : field) {
    const float d = glm::dot(dir, c.centre);
    // A dot product is enough to pass over the craters too far away, which is nearly all of them
    // for a texel, before the costly acos and exp.
    if (d < c.cosRadius) continue;
    // Distance from the centre in crater radii. Rounding can lift the dot product of two unit
    // vectors just above 1, where acos would give NaN.
    const float x = std::acos(std::min(d, 1.0f)) / c.radius;
    const float bowl = x < 1.0f ? (x * x - 1.0f) : 0.0f;
    // A bump centred on the crater's edge: at x = 1 the bowl is 0 and the rim 0.35, while at x =
    // 0.5 the bowl's -0.75 outweighs a rim of about 0.01.
    const float rim = 0.35f * std::exp(-14.0f * (x - 1.0f) * (x - 1.0f));
    // Craters narrower than a sixth of a radian are shallower in proportion: radius 0.02 keeps
    // 0.12 of its depth. Overlapping craters add up.
    h += c.depth * (bowl + rim) * std::min(1.0f, c.radius * 6.0f);
  }
  return h;
}

// What one texel of a style is: its colour in linear light and, for relief, its height.
struct Texel {
  glm::vec3 color;
  float height = 0.0f;
};
using Style = std::function<Texel(glm::vec3 dir, float lon, float lat)>;

// Above zero is land and below it sea. The day surface and the night lights both call this, and
// their coasts agree only while both pass the same seed.
float earthLand(glm::vec3 dir, std::uint32_t seed) {
  const glm::vec3 warp{fbm(dir * 2.0f, 3, seed + 7), fbm(dir * 2.0f + 5.0f, 3, seed + 9), 0.0f};
  return fbm(dir * 1.6f + warp * 0.5f, 6, seed) + 0.02f;
}

// The returned function holds the material by reference in most styles, so it must not outlive m.
// It is called from several threads at once and must not change what it captures. Names not
// matched here get the rocky style at the end.
Style styleOf(const Material& m, std::uint32_t seed) {
  const glm::vec3 base = m.color;
  const std::string& s = m.style;
  if (s == "banded" || s == "banded-storm") {
    // The giants' belts and zones: colours by latitude, their edges stirred by turbulence,
    // and, with a storm, one great oval of the palette's last colour.
    const bool storm = s == "banded-storm" && m.palette.size() >= 2;
    // With a storm the last colour is kept for the oval, so five colours leave four for the bands.
    // The floor of 1 keeps the modulo below from dividing by zero when the palette is empty.
    const std::size_t n = std::max<std::size_t>(m.palette.size() - (storm ? 1 : 0), 1);
    return [&m, base, n, seed, storm](glm::vec3 dir, float lon, float lat) {
      // A dozen belts and zones, their edges stirred by turbulence, fine streaks along them.
      const float warp = 0.55f * fbm(glm::vec3(dir.x * 2.0f, dir.y * 7.0f, dir.z * 2.0f), 4, seed) +
                         0.12f * fbm(dir * 7.0f, 3, seed + 3);
      // Latitude runs from 0 at the south pole to 19 at the north, so the equator sits at 9.5
      // before the warp shifts it.
      const float band = (lat / kPi + 0.5f) * 19.0f + warp;
      const float f = band - std::floor(band);
      // The warp can push the band below zero near the south pole, and a negative float must not
      // be converted to an unsigned type.
      const std::size_t i = static_cast<std::size_t>(std::max(std::floor(band), 0.0f)) % n;
      const std::size_t j = (i + 1) % n;
      // A band keeps its own colour for 72% of its width, then blends into the next. With four
      // colours, band 9.86 is index 1 mixed half and half with index 2.
      glm::vec3 c = glm::mix(colorAt(m, i, 1.0f), colorAt(m, j, 1.0f), smoothstep(0.72f, 1.0f, f));
      if (m.palette.empty()) c = base * (0.8f + 0.4f * std::sin(band * 2.1f));
      c *= 0.92f + 0.16f * fbm(glm::vec3(dir.x * 3.0f, dir.y * 60.0f, dir.z * 3.0f), 3, seed + 11);
      // A great storm in the southern tropics, like Jupiter's red spot.
      const float dLon = std::remainder(lon + 1.0f, 2.0f * kPi), dLat = (lat + 0.38f);
      // An ellipse around longitude -1, latitude -0.38, with half-axes of about 0.22 and 0.095
      // radians; below 1 is inside. The remainder above takes the short way round in longitude.
      const float spot = (dLon * dLon) / 0.05f + (dLat * dLat) / 0.009f;
      // The storm flag also guarantees that the palette has a last colour to read.
      if (spot < 1.0f && storm) {
        const float k = smoothstep(1.0f, 0.3f, spot);
        c = glm::mix(c, m.palette.back(), k);
      }
      return Texel{c};
    };
  }
  if (s == "ice-giant") {
    return [&m, base, seed](glm::vec3 dir, float lon, float lat) {
      const float bands = std::sin(lat * 9.0f + 0.8f * fbm(dir * 4.0f, 3, seed)) * 0.04f;
      glm::vec3 c = base * (1.0f + bands + 0.04f * fbm(dir * 12.0f, 3, seed + 1));
      // A darker polar region, brighter high clouds here and there.
      c *= 1.0f - 0.12f * smoothstep(0.9f, 1.4f, std::abs(lat));
      const float cloud =
          smoothstep(0.35f, 0.6f, fbm(glm::vec3(dir.x * 3, dir.y * 20, dir.z * 3), 4, seed + 5));
      c = glm::mix(c, glm::vec3(0.9f, 0.95f, 1.0f), cloud * 0.5f);
      if (m.palette.size() >= 2) {
        // A dark storm, like Neptune's great dark spot.
        const float dLon = std::remainder(lon - 0.6f, 2.0f * kPi), dLat = lat + 0.35f;
        const float spot = (dLon * dLon) / 0.03f + (dLat * dLat) / 0.008f;
        if (spot < 1.0f) c = glm::mix(c, m.palette[1], smoothstep(1.0f, 0.2f, spot));
      }
      return Texel{c};
    };
  }
  if (s == "earth") {
    return [&m, seed](glm::vec3 dir, float, float lat) {
      const float land = earthLand(dir, seed);
      const float detail = fbm(dir * 12.0f, 4, seed + 2);
      const float polar = std::abs(lat) + 0.08f * detail;
      glm::vec3 c;
      float height = 0.0f;
      if (land < 0.0f) {
        const glm::vec3 deep = colorAt(m, 0, 0.6f), shallow = colorAt(m, 1, 1.0f);
        // Depth is the land value negated: the shore takes the shallow colour, -0.125 an even mix,
        // and -0.25 and lower the deep one.
        c = glm::mix(shallow, deep, smoothstep(0.0f, 0.25f, -land));
      } else {
        height = land;
        // Dry belts about 25 degrees from the equator, forest and grass elsewhere.
        const float dry = smoothstep(
            0.25f, 0.05f, std::abs(std::abs(lat) - 0.42f) + 0.2f * fbm(dir * 5.0f, 3, seed + 4));
        c = glm::mix(colorAt(m, 2, 0.8f), colorAt(m, 3, 1.2f), dry);
        c *= 0.85f + 0.3f * detail;
      }
      // Comes last so that ice covers land and sea alike from about 70 degrees. The noise in polar
      // makes its edge ragged.
      if (polar > 1.22f) c = colorAt(m, 4, 2.0f);
      return Texel{c, height};
    };
  }
  if (s == "hazy") {
    return [&m, base, seed](glm::vec3 dir, float, float lat) {
      const float swirl = fbm(glm::vec3(dir.x * 2.0f, dir.y * 6.0f, dir.z * 2.0f), 5, seed);
      const float chevron = std::sin(lat * 5.0f + swirl * 2.5f);
      glm::vec3 c = glm::mix(base, colorAt(m, 0, 0.85f), 0.5f + 0.5f * chevron);
      return Texel{c * (0.95f + 0.1f * fbm(dir * 10.0f, 3, seed + 1))};
    };
  }
  if (s == "sun") {
    return [base, seed](glm::vec3 dir, float, float lat) {
      const float granules = fbm(dir * 40.0f, 3, seed);
      const float cells = fbm(dir * 7.0f, 3, seed + 1);
      glm::vec3 c = base * (0.93f + 0.1f * granules + 0.05f * cells);
      // Sunspots in the belts about 20 degrees from the equator.
      const float belt = smoothstep(0.25f, 0.0f, std::abs(std::abs(lat) - 0.33f));
      // A spot needs both a high peak of the noise and a place in the belts, which fade to nothing
      // 0.25 radians from their middle.
      const float spot = smoothstep(0.55f, 0.68f, fbm(dir * 9.0f, 3, seed + 2)) * belt;
      c *= 1.0f - 0.7f * spot;
      return Texel{c};
    };
  }
  if (s == "mars") {
    // The craters are worked out once per map rather than per texel. The shared pointer lets
    // copies of the style use the same list.
    auto field = std::make_shared<std::vector<Crater>>(craters(seed, 90, 0.02f, 0.25f));
    return [&m, base, seed, field](glm::vec3 dir, float, float lat) {
      const float dark = smoothstep(0.05f, 0.3f, fbm(dir * 2.2f, 5, seed));
      glm::vec3 c = glm::mix(base, colorAt(m, 0, 0.55f), dark * 0.75f);
      c *= 0.9f + 0.2f * fbm(dir * 14.0f, 3, seed + 1);
      const float h = craterHeight(*field, dir) * 0.6f + 0.3f * fbm(dir * 6.0f, 4, seed + 3);
      if (std::abs(lat) + 0.05f * fbm(dir * 8.0f, 2, seed) > 1.35f) c = colorAt(m, 1, 2.2f);
      return Texel{c, h};
    };
  }
  if (s == "icy") {
    return [&m, base, seed](glm::vec3 dir, float, float) {
      glm::vec3 c = base * (0.92f + 0.16f * fbm(dir * 5.0f, 4, seed));
      // Long dark cracks across the ice.
      for (std::uint32_t k = 0; k < 2; ++k) {
        // Noise crosses zero along long winding curves, so its absolute value is near zero only in
        // thin lines. The second pass uses a finer scale and another seed, so its cracks run
        // elsewhere.
        const float line = std::abs(fbm(dir * (3.0f + 2.0f * static_cast<float>(k)), 4, seed + k));
        c = glm::mix(colorAt(m, 0, 0.6f), c, smoothstep(0.0f, 0.035f, line));
      }
      return Texel{c, 0.2f * fbm(dir * 8.0f, 3, seed + 5)};
    };
  }
  if (s == "volcanic") {
    return [&m, base, seed](glm::vec3 dir, float, float) {
      glm::vec3 c = base * (0.9f + 0.2f * fbm(dir * 6.0f, 4, seed));
      const float patches = fbm(dir * 4.0f, 4, seed + 1);
      c = glm::mix(c, colorAt(m, 0, 0.8f), smoothstep(0.1f, 0.3f, patches));
      const float vents = smoothstep(0.55f, 0.62f, fbm(dir * 11.0f, 3, seed + 2));
      c = glm::mix(c, colorAt(m, 1, 0.2f), vents);
      // The height comes from the same noise as the patches, so the relief follows the colours.
      return Texel{c, 0.2f * patches};
    };
  }
  if (s == "pluto") {
    auto field = std::make_shared<std::vector<Crater>>(craters(seed, 60, 0.02f, 0.15f));
    return [&m, base, seed, field](glm::vec3 dir, float lon, float lat) {
      glm::vec3 c = base * (0.85f + 0.3f * fbm(dir * 5.0f, 4, seed));
      // A bright heart of nitrogen ice facing the viewer, a dark red belt along the equator.
      const float dLon = std::remainder(lon - 0.3f, 2.0f * kPi), dLat = lat - 0.25f;
      // A distance measure, not a brightness: below 0.7 the ice is at its full colour and above 1
      // there is none. The added noise bends the ellipse's outline.
      const float heart =
          (dLon * dLon) / 0.25f + (dLat * dLat) / 0.2f + 0.3f * fbm(dir * 4.0f, 3, seed + 1);
      c = glm::mix(c, colorAt(m, 0, 1.6f), smoothstep(1.0f, 0.7f, heart));
      // The factor on heart keeps the red belt out of the bright region: none below 0.8, half at
      // 1, all of it from 1.2.
      const float belt = smoothstep(0.35f, 0.1f, std::abs(lat + 0.1f)) *
                         smoothstep(0.8f, 1.2f, heart) *
                         smoothstep(-0.1f, 0.2f, fbm(dir * 3.0f, 3, seed + 2));
      c = glm::mix(c, colorAt(m, 1, 0.4f), belt);
      return Texel{c, craterHeight(*field, dir) * 0.5f};
    };
  }
  // Rocky and cratered bodies, and anything else: the base colour, darker lowlands, craters
  // with bright rays where the palette offers a third colour.
  const int count = s == "smooth" ? 0 : (s == "cratered" ? 220 : 140);
  auto field = std::make_shared<std::vector<Crater>>(craters(seed, count, 0.015f, 0.3f));
  return [&m, base, seed, field](glm::vec3 dir, float, float) {
    const float lowland = smoothstep(0.0f, 0.25f, fbm(dir * 1.8f, 5, seed));
    glm::vec3 c = glm::mix(base, colorAt(m, 0, 0.6f), lowland * 0.8f);
    c *= 0.88f + 0.24f * fbm(dir * 16.0f, 3, seed + 1);
    const float h = craterHeight(*field, dir);
    // Bowls darken by up to a quarter and rims brighten by up to a tenth. The clamp stops
    // overlapping craters from going further.
    c *= 1.0f + 0.25f * std::clamp(h, -1.0f, 0.4f);
    return Texel{c, h * 0.7f + 0.25f * fbm(dir * 8.0f, 4, seed + 3)};
  };
}

// Runs `row(y)` for every row, the rows shared out among a few threads: the stand-ins are
// drawn while a scene is prepared, and every pixel is worked out on its own.
template <class Row>
void forRows(int height, const Row& row) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  const unsigned cores = 1;  // a web build without threads
#else
  // hardware_concurrency may return 0 when the count is unknown, which still has to leave one
  // thread.
  const unsigned cores = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
#endif
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < cores; ++t) {
    // The thread's number is copied because the loop changes it. The rest is held by reference,
    // which lasts because the threads are joined before the function returns.
    threads.emplace_back([&, t] {
      // Rows are dealt out in turn: of four threads, number 1 draws rows 1, 5, 9 and so on, while
      // the calling thread takes 0, 4, 8. Costly latitudes are spread evenly, and row must write
      // only to its own row.
      for (int y = static_cast<int>(t); y < height; y += static_cast<int>(cores)) row(y);
    });
  }
  for (int y = 0; y < height; y += static_cast<int>(cores)) row(y);
  for (std::thread& t : threads) t.join();
}

// Decides both whether heights are kept and what proceduralRelief answers, so a new style with
// relief must be named here as well as in styleOf.
bool hasRelief(const std::string& style) {
  return style.empty() || style == "rocky" || style == "cratered" || style == "mars" ||
         style == "icy" || style == "volcanic" || style == "pluto" || style == "nucleus";
}

}  // namespace

namespace {
// Variants of one body (its surface, its interior, its place in a row) name the same map and
// so draw the same stand-in.
std::uint32_t seedOf(const Material& m) {
  return hashName((m.map.empty() ? m.name : m.map).c_str());
}
}  // namespace

bool proceduralRelief(const Material& m) {
  return hasRelief(m.style);
}

// The normals wait for all the heights, since each one reads the rows above and below it, which
// other threads may have drawn.
SurfaceMaps proceduralSurface(const Material& m, int w, int h) {
  const std::uint32_t seed = seedOf(m);
  const Style style = styleOf(m, seed);
  const bool relief = hasRelief(m.style);
  SurfaceMaps maps;
  maps.color = blank(w, h);
  std::vector<float> heights(relief ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h)
                                    : 0);
  forRows(h, [&](int y) {
    // Taken at the middle of the texel, north first: four rows lie at 67.5, 22.5, -22.5 and -67.5
    // degrees, so no row falls on a pole.
    const float lat = kPi * (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
    for (int x = 0; x < w; ++x) {
      const float lon = 2.0f * kPi * ((static_cast<float>(x) + 0.5f) / static_cast<float>(w)) - kPi;
      const Texel t = style(direction(lon, lat), lon, lat);
      put(maps.color, x, y, t.color);
      if (relief) heights[static_cast<std::size_t>(y * w + x)] = t.height;
    }
  });
  if (!relief) return maps;
  // Slopes of the height field, east and north, into tangent-space normals.
  maps.normal = blank(w, h);
  // Slopes per texel grow with the map's size for the same relief on the body.
  const float strength = static_cast<float>(w) / 160.0f;
  for (int y = 0; y < h; ++y) {
    const float lat = kPi * (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
    // Columns draw together towards the poles, so the same difference in height is a steeper
    // slope: twice as steep at 60 degrees. The floor holds the factor to 20.
    const float widen = 1.0f / std::max(std::cos(lat), 0.05f);
    // Rows stop at the poles, where a texel stands in for its missing neighbour; columns wrap
    // round, as the map closes on itself.
    const int up = std::max(y - 1, 0), down = std::min(y + 1, h - 1);
    for (int x = 0; x < w; ++x) {
      // Adding w first keeps the operand from going negative: column 0 has w - 1 on its left.
      const int left = (x + w - 1) % w, right = (x + 1) % w;
      const auto at = [&](int xx, int yy) {
        return heights[static_cast<std::size_t>(yy * w + xx)];
      };
      const float dEast = (at(right, y) - at(left, y)) * 0.5f * widen;
      const float dNorth = (at(x, up) - at(x, down)) * 0.5f;
      // The normal leans away from rising ground, hence the minus signs. At width 320 the strength
      // is 2, so an eastward slope of 0.1 gives (-0.2, 0, 1) before normalizing.
      const glm::vec3 n = glm::normalize(glm::vec3(-dEast * strength, -dNorth * strength, 1.0f));
      // Written directly rather than through put, whose sRGB curve would bend the vectors. Flat
      // ground becomes 128, 128, 255.
      std::uint8_t* p = maps.normal.at(x, y);
      p[0] = toByte(n.x * 0.5f + 0.5f);
      p[1] = toByte(n.y * 0.5f + 0.5f);
      p[2] = toByte(n.z * 0.5f + 0.5f);
      p[3] = 255;
    }
  }
  return maps;
}

Image proceduralNight(const Material& m, int w, int h) {
  const std::uint32_t seed = seedOf(m);
  Image image = blank(w, h);
  forRows(h, [&](int y) {
    const float lat = kPi * (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
    for (int x = 0; x < w; ++x) {
      const float lon = 2.0f * kPi * ((static_cast<float>(x) + 0.5f) / static_cast<float>(w)) - kPi;
      const glm::vec3 dir = direction(lon, lat);
      const float land = earthLand(dir, seed);
      float light = 0.0f;
      if (land > 0.0f && std::abs(lat) < 1.1f) {
        // Towns gather along the coasts and in the temperate belts.
        const float coast = smoothstep(0.12f, 0.0f, land);
        const float towns = smoothstep(0.25f, 0.55f, fbm(dir * 30.0f, 3, seed + 21));
        // Inland towns keep 0.4 of the light that coastal ones have. At the equator a land value
        // of 0.06 is halfway from the coast, giving 0.4 + 0.6 * 0.5 = 0.7.
        const float belt = smoothstep(1.1f, 0.6f, std::abs(lat)) * (0.4f + 0.6f * coast);
        light = towns * belt;
      }
      put(image, x, y, glm::vec3(1.0f, 0.72f, 0.38f) * light * 0.9f);
    }
  });
  return image;
}

Image proceduralClouds(const Material& m, int w, int h) {
  // The offset gives the clouds noise of their own, apart from the noise that shapes the land.
  const std::uint32_t seed = seedOf(m) + 77u;
  Image image = blank(w, h);
  forRows(h, [&](int y) {
    const float lat = kPi * (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
    for (int x = 0; x < w; ++x) {
      const float lon = 2.0f * kPi * ((static_cast<float>(x) + 0.5f) / static_cast<float>(w)) - kPi;
      const glm::vec3 dir = direction(lon, lat);
      const glm::vec3 warp{fbm(dir * 3.0f, 3, seed + 1), fbm(dir * 3.0f + 7.0f, 3, seed + 2),
                           fbm(dir * 3.0f + 3.0f, 3, seed + 3)};
      // Cloud bands of the middle latitudes drawn out along them, smaller cells elsewhere.
      float n = fbm(glm::vec3(dir.x * 5.0f, dir.y * 9.0f, dir.z * 5.0f) + warp * 0.9f, 6, seed);
      // The cosine peaks at 0.9 radians, about 52 degrees, and is negative at the equator, where
      // the second term gives back part of the cover.
      const float belts = 0.1f * std::cos(std::abs(lat) * 4.0f - 3.6f) +
                          0.06f * smoothstep(0.2f, 0.0f, std::abs(lat));
      n += belts;
      const float cover = smoothstep(0.08f, 0.38f, n);
      const std::uint8_t a = toByte(cover * 0.95f);
      std::uint8_t* p = image.at(x, y);
      // The colour is white even where the sky is clear, so filtering between texels does not
      // darken the clouds' edges.
      p[0] = p[1] = p[2] = 255;
      p[3] = a;
    }
  });
  return image;
}

Image proceduralRing(const Material& m, int w) {
  Image image = blank(w, 1);
  // Seeded by the body's name even when it names a surface map, unlike the maps above.
  const std::uint32_t seed = hashName(m.name.c_str());
  for (int x = 0; x < w; ++x) {
    const float t = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
    const float r = m.ringInner + (m.ringOuter - m.ringInner) * t;  // in body radii
    // Depends on the radius alone, so the fine variation forms closed circles around the body.
    const float ringlets = 0.85f + 0.3f * valueNoise(glm::vec3(r * 180.0f, 0.5f, 0.5f), seed) +
                           0.15f * valueNoise(glm::vec3(r * 700.0f, 0.5f, 0.5f), seed + 1);
    float alpha = 0.0f;
    glm::vec3 c = m.ringColor;
    if (m.ringStyle == "saturn") {
      // Saturn's rings by radius in Saturn radii: C ring 1.24-1.53, B ring 1.53-1.95, the
      // Cassini division 1.95-2.03, A ring 2.03-2.27 with the Encke gap at 2.21-2.22.
      if (r < 1.527f) {
        alpha = 0.12f + 0.18f * smoothstep(1.24f, 1.52f, r);
        c *= 0.55f;
      } else if (r < 1.951f) {
        alpha = 0.75f + 0.2f * smoothstep(1.55f, 1.75f, r);
        c *= 1.0f + 0.15f * smoothstep(1.6f, 1.8f, r);
      } else if (r < 2.027f) {
        alpha = 0.04f;
        c *= 0.5f;
      } else if (r > 2.209f && r < 2.219f) {
        alpha = 0.0f;
      } else {
        alpha = 0.6f - 0.15f * smoothstep(2.1f, 2.27f, r);
        c *= 0.85f;
      }
      // Applied after the ring is chosen, so a gap with zero alpha stays clear. A product above 1
      // is clamped when it is stored.
      alpha *= ringlets;
    } else if (m.ringStyle == "narrow") {
      // Thin dark rings, like those of Uranus.
      for (const float at : {1.64f, 1.66f, 1.69f, 1.75f, 1.86f, 1.9f, 1.95f}) {
        // Each ring is full at its own radius and gone 0.006 away: at 1.643 the ring at 1.64 gives
        // 0.5. The maximum keeps the other radii, which give 0 there, from erasing it.
        alpha = std::max(alpha, smoothstep(0.006f, 0.0f, std::abs(r - at)));
      }
    } else {
      // A soft dusty band.
      const float mid = 0.5f * (m.ringInner + m.ringOuter),
                  half = 0.5f * (m.ringOuter - m.ringInner);
      // Half opaque over the middle 30% of the band and clear at both edges. For a ring from 1.5
      // to 2.5, radius 2.325 is 0.65 of the way out and gets 0.25 before the ringlets.
      alpha = 0.5f * smoothstep(1.0f, 0.3f, std::abs(r - mid) / half) * ringlets;
    }
    std::uint8_t* p = image.at(x, 0);
    p[0] = toByte(encodeSrgb(c.r));
    p[1] = toByte(encodeSrgb(c.g));
    p[2] = toByte(encodeSrgb(c.b));
    p[3] = toByte(alpha);
  }
  return image;
}

}  // namespace render
