#include "surfaces.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "craters.hpp"
#include "normals.hpp"

namespace assets {

namespace {

struct Rgb {
  double r, g, b;
};
struct Stop {
  double at;
  Rgb colour;
};

Rgb ramp(const std::vector<Stop>& stops, double t) {
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const auto& a = stops[i - 1];
      const auto& b = stops[i];
      const double f = (t - a.at) / (b.at - a.at);
      return {a.colour.r + f * (b.colour.r - a.colour.r),
              a.colour.g + f * (b.colour.g - a.colour.g),
              a.colour.b + f * (b.colour.b - a.colour.b)};
    }
  }
  return stops.back().colour;
}

void put(Image& image, int x, int y, Rgb c) {
  std::uint8_t* p = image.at(x, y);
  const auto byte = [](double v) {
    return static_cast<std::uint8_t>(std::clamp(v * 255.0 + 0.5, 0.0, 255.0));
  };
  p[0] = byte(c.r);
  p[1] = byte(c.g);
  p[2] = byte(c.b);
}

// Per-pixel work over the sphere, with the direction of each pixel's centre.
template <class Fn>
void eachPixel(Size size, Fn&& fn) {
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) fn(x, y, directionOf(x, y, size));
  }
}

// A small airless body: rough ground, craters, and albedo patches of dust or ice.
struct Rocky {
  std::vector<Stop> palette;  // albedo 0..1 to colour
  double albedo = 0.5, albedoSpread = 0.15;
  int craters = 200;
  double smallest = 0.01, largest = 0.25;  // crater radii, radians
  double roughness = 0.04, roughScale = 3.0;
  double ridges = 0.0, ridgeScale = 4.0;
  double pits = 0.0, pitScale = 6.0;
  double ice = 0.0;  // bright patches
  int mantle = 0;    // blur of the relief, pixels of a 1024-wide map: dust softening old craters
  double relief = 0.35;   // baked shading
  double shading = 60.0;  // slope scale of that shading
};

Generated rocky(const Rocky& r, std::string_view name, Size size) {
  Rng rng(seedOf(name));
  const Noise ground(rng.next()), tone(rng.next()), patches(rng.next());
  const std::uint64_t pitSeed = rng.next();
  Field height(size.width, size.height), albedo(size.width, size.height);
  eachPixel(size, [&](int x, int y, Vec3 p) {
    double h = r.roughness * ground.fbm(p * r.roughScale, 6, 0.55);
    if (r.ridges > 0) h += r.ridges * ground.ridged(p * r.ridgeScale + Vec3{4, 1, 7}, 5);
    if (r.pits > 0) {
      const Cells c = cells(p * r.pitScale, pitSeed);
      h -= r.pits * std::pow(std::max(0.0, 0.45 - c.f1) / 0.45, 2.0);
    }
    height.at(x, y) = static_cast<float>(h);
    double a = r.albedo + r.albedoSpread * tone.fbm(p * 2.2, 6);
    if (r.ice > 0) a += r.ice * smoothstep(0.2, 0.4, patches.fbm(p * 5.0, 5));
    albedo.at(x, y) = static_cast<float>(a);
  });
  stampCraters(scatterCraters(rng, r.craters, r.smallest, r.largest), height, &albedo);
  if (r.mantle > 0) height = blurred(height, std::max(1, r.mantle * size.width / 1024));
  Generated g{Image(size.width, size.height, 3), height};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) put(g.colour, x, y, ramp(r.palette, albedo.at(x, y)));
  }
  bakeRelief(g.colour, height, r.shading * size.width / 1024.0, r.relief);
  return g;
}

Generated meteoroid(Size size) {
  Rocky r;
  r.palette = {{0.0, {0.16, 0.14, 0.12}}, {0.5, {0.36, 0.32, 0.28}}, {1.0, {0.58, 0.53, 0.46}}};
  r.albedo = 0.45;
  r.albedoSpread = 0.25;
  r.craters = 260;
  r.smallest = 0.015;
  r.largest = 0.3;
  r.roughness = 0.06;
  r.roughScale = 2.5;
  r.ridges = 0.02;
  r.relief = 0.45;
  return rocky(r, "meteoroid", size);
}

Generated cometNucleus(Size size) {
  Rocky r;
  r.palette = {{0.0, {0.08, 0.075, 0.07}}, {0.5, {0.24, 0.22, 0.2}}, {1.0, {0.78, 0.79, 0.8}}};
  r.albedo = 0.42;
  r.albedoSpread = 0.18;
  r.craters = 40;
  r.smallest = 0.03;
  r.largest = 0.2;
  r.roughness = 0.05;
  r.ridges = 0.05;
  r.ridgeScale = 3.0;
  r.pits = 0.06;
  r.pitScale = 4.0;
  r.ice = 0.35;
  r.relief = 0.5;
  return rocky(r, "comet-nucleus", size);
}

Generated hiiaka(Size size) {
  Rocky r;
  r.palette = {{0.0, {0.55, 0.58, 0.62}}, {0.6, {0.80, 0.82, 0.86}}, {1.0, {0.95, 0.96, 0.98}}};
  r.albedo = 0.6;
  r.albedoSpread = 0.2;
  r.craters = 160;
  r.smallest = 0.02;
  r.largest = 0.35;
  r.roughness = 0.025;
  r.mantle = 1;
  r.relief = 0.3;
  return rocky(r, "hiiaka", size);
}

Generated namaka(Size size) {
  Rocky r;
  r.palette = {{0.0, {0.42, 0.42, 0.44}}, {0.6, {0.68, 0.68, 0.70}}, {1.0, {0.88, 0.88, 0.90}}};
  r.albedo = 0.5;
  r.albedoSpread = 0.25;
  r.craters = 220;
  r.smallest = 0.02;
  r.largest = 0.4;
  r.roughness = 0.04;
  r.relief = 0.4;
  return rocky(r, "namaka", size);
}

Generated pandora(Size size) {
  Rocky r;
  r.palette = {{0.0, {0.48, 0.47, 0.45}}, {0.6, {0.72, 0.71, 0.68}}, {1.0, {0.9, 0.9, 0.88}}};
  r.albedo = 0.55;
  r.albedoSpread = 0.15;
  r.craters = 320;
  r.smallest = 0.02;
  r.largest = 0.35;
  r.roughness = 0.03;
  r.ridges = 0.015;
  r.ridgeScale = 6.0;
  // A blanket of fine debris rounds its craters off.
  r.mantle = 3;
  r.relief = 0.5;
  return rocky(r, "pandora", size);
}

Generated helene(Size size) {
  Rocky r;
  r.palette = {{0.0, {0.62, 0.63, 0.64}}, {0.6, {0.84, 0.85, 0.86}}, {1.0, {0.97, 0.97, 0.97}}};
  r.albedo = 0.62;
  r.albedoSpread = 0.18;
  r.craters = 90;
  r.smallest = 0.025;
  r.largest = 0.3;
  r.roughness = 0.02;
  r.mantle = 4;
  r.relief = 0.45;
  Generated g = rocky(r, "helene", size);
  // Streaks where fine material has slid down its slopes.
  const Noise streaks(seedOf("helene streaks"));
  eachPixel(size, [&](int x, int y, Vec3 p) {
    const double s = streaks.fbm({p.x * 3.0, p.y * 3.0, p.z * 8.0}, 4);
    const double k = 1.0 + 0.06 * s;
    std::uint8_t* px = g.colour.at(x, y);
    for (int c = 0; c < 3; ++c) {
      px[c] = static_cast<std::uint8_t>(std::clamp(px[c] * k, 0.0, 255.0));
    }
  });
  return g;
}

// A comet's landscape close up: smooth dust plains between rugged, terraced cliffs, pitted
// ground, boulders, and a few fresh icy scarps.
Generated comet67p(Size size) {
  Rng rng(seedOf("comet-67p-surface"));
  const Noise shape(rng.next()), rough(rng.next()), dust(rng.next()), ice(rng.next());
  const std::uint64_t pitSeed = rng.next(), boulderSeed = rng.next();
  Field height(size.width, size.height), albedo(size.width, size.height);
  eachPixel(size, [&](int x, int y, Vec3 p) {
    const double plain = smoothstep(0.0, 0.25, dust.fbm(p * 1.6, 4));
    double h = 0.12 * shape.fbm(p * 1.5, 5);
    // Layered terrain breaks into terraces, each ending in a short scarp.
    const double step = h * 40.0, level = std::floor(step);
    const double terraced = (level + smoothstep(0.6, 1.0, step - level)) / 40.0;
    h = plain * h + (1.0 - plain) * terraced;
    h += (1.0 - 0.8 * plain) * 0.04 * rough.ridged(p * 6.0, 5);
    const Cells c = cells(p * 5.0, pitSeed);
    h -= (1.0 - plain) * 0.05 * std::pow(std::max(0.0, 0.35 - c.f1) / 0.35, 2.0);
    const Cells b = cells(p * 45.0, boulderSeed);
    const double boulder = std::max(0.0, 0.25 - b.f1) / 0.25;
    h += 0.012 * boulder * boulder * plain;
    height.at(x, y) = static_cast<float>(h);
    double a = 0.35 + 0.08 * rough.fbm(p * 8.0, 4) - 0.08 * plain;
    a += 0.45 * smoothstep(0.32, 0.48, ice.fbm(p * 7.0, 4)) * (1.0 - plain);
    a += 0.15 * boulder * plain;
    albedo.at(x, y) = static_cast<float>(a);
  });
  const std::vector<Stop> palette = {
      {0.0, {0.06, 0.056, 0.052}}, {0.4, {0.2, 0.19, 0.18}}, {1.0, {0.8, 0.82, 0.84}}};
  Generated g{Image(size.width, size.height, 3), height};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) put(g.colour, x, y, ramp(palette, albedo.at(x, y)));
  }
  bakeRelief(g.colour, height, 80.0 * size.width / 1024.0, 0.55);
  return g;
}

// Fusion crust: black glassy rind from the fall, dimpled with thumbprints (regmaglypts) where
// the air tore at it, with flow lines and spots of rust.
Generated meteoriteSurface(Size size) {
  Rng rng(seedOf("meteorite-surface"));
  const Noise flow(rng.next()), tone(rng.next()), rust(rng.next());
  const std::uint64_t dimpleSeed = rng.next();
  Field height(size.width, size.height);
  Image colour(size.width, size.height, 3);
  const std::vector<Stop> crust = {
      {0.0, {0.035, 0.03, 0.028}}, {0.5, {0.11, 0.095, 0.085}}, {1.0, {0.24, 0.21, 0.18}}};
  eachPixel(size, [&](int x, int y, Vec3 p) {
    const Vec3 warped = p + Vec3{flow.at(p * 3.0), flow.at(p * 3.0 + Vec3{5, 5, 5}), 0} * 0.15;
    const Cells c = cells(warped * 7.0, dimpleSeed);
    const double dimple = c.f1 * c.f1;  // bowls round each cell's point, ridges between
    const double lines = flow.fbm({p.x * 30.0, p.y * 30.0, p.z * 4.0}, 2);
    const double h = 0.08 * dimple + 0.004 * lines + 0.006 * tone.fbm(p * 20.0, 3);
    height.at(x, y) = static_cast<float>(h);
    double a = 0.45 + 0.25 * tone.fbm(p * 4.0, 5) + 0.35 * smoothstep(0.55, 0.95, c.f2 - c.f1);
    Rgb col = ramp(crust, a);
    const double r = smoothstep(0.3, 0.6, rust.fbm(p * 3.0, 5));
    col = {col.r + r * 0.16, col.g + r * 0.07, col.b + r * 0.02};
    put(colour, x, y, col);
  });
  bakeRelief(colour, height, 90.0 * size.width / 1024.0, 0.7);
  return {colour, height};
}

// Venus as radar sees it through the clouds, in the orange of the usual false colour: dark
// volcanic plains with bright lava flows, rugged highlands (tesserae), the rings of coronae,
// and few craters, since its surface is young.
Generated venusSurface(Size size) {
  Rng rng(seedOf("venus-surface"));
  const Noise land(rng.next()), detail(rng.next()), lava(rng.next()), warp(rng.next());
  Field height(size.width, size.height), bright(size.width, size.height);
  eachPixel(size, [&](int x, int y, Vec3 p) {
    const double continent = land.fbm(p * 1.1, 5);
    const double highland = smoothstep(0.12, 0.38, continent);
    const double tesserae = detail.ridged(p * 12.0, 5) * highland;
    const double plains = detail.fbm(p * 5.0, 5);
    const Vec3 w = p + Vec3{warp.at(p * 2.0), warp.at(p * 2.0 + Vec3{3, 1, 4}),
                            warp.at(p * 2.0 + Vec3{9, 2, 6})} *
                           0.6;
    const double flows = smoothstep(0.05, 0.35, lava.fbm(w * 5.0, 5)) *
                         smoothstep(-0.1, 0.2, lava.fbm(p * 1.3 + Vec3{7, 7, 7}, 3));
    height.at(x, y) = static_cast<float>(0.08 * continent + 0.02 * tesserae + 0.006 * plains);
    bright.at(x, y) =
        static_cast<float>(0.28 + 0.25 * highland + 0.35 * tesserae + 0.25 * flows + 0.08 * plains);
  });
  // Coronae: wide rings of ridges round a sagging middle.
  for (int i = 0; i < 14; ++i) {
    const Vec3 c = rng.onSphere();
    const double radius = rng.uniform(0.04, 0.12);
    forEachNear(size, c, radius * 1.6, [&](int x, int y, double cosA) {
      const double d = std::acos(std::min(1.0, cosA)) / radius;
      const double ridge = std::exp(-std::pow((d - 1.0) / 0.22, 2.0));
      height.at(x, y) += static_cast<float>(radius * (0.12 * ridge - 0.04 * (d < 1.0)));
      bright.at(x, y) += static_cast<float>(0.12 * ridge);
    });
  }
  stampCraters(scatterCraters(rng, 40, 0.004, 0.03), height, &bright);
  const std::vector<Stop> radar = {{0.0, {0.16, 0.05, 0.01}},
                                   {0.35, {0.5, 0.22, 0.04}},
                                   {0.7, {0.85, 0.55, 0.16}},
                                   {1.1, {1.0, 0.9, 0.55}}};
  Generated g{Image(size.width, size.height, 3), height};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) put(g.colour, x, y, ramp(radar, bright.at(x, y)));
  }
  bakeRelief(g.colour, height, 60.0 * size.width / 1024.0, 0.35);
  return g;
}

// The ninth planet the orbits of far bodies hint at: drawn as a cold, hazy ice giant, its
// bands muted under methane haze, with a faint storm or two.
Generated planetX(Size size) {
  Rng rng(seedOf("planetx"));
  const Noise bands(rng.next()), streak(rng.next()), storm(rng.next());
  const std::vector<Stop> palette = {{0.0, {0.30, 0.38, 0.46}},
                                     {0.45, {0.46, 0.56, 0.63}},
                                     {0.75, {0.58, 0.67, 0.71}},
                                     {1.0, {0.72, 0.78, 0.80}}};
  struct Storm {
    Vec3 centre;
    double radius;
  };
  std::vector<Storm> storms;
  for (int i = 0; i < 3; ++i) {
    Vec3 c = rng.onSphere();
    c.z *= 0.6;  // storms keep to the low and middle latitudes
    const double len = std::sqrt(dot(c, c));
    storms.push_back({c * (1.0 / len), rng.uniform(0.05, 0.11)});
  }
  Generated g{Image(size.width, size.height, 3), Field(size.width, size.height)};
  eachPixel(size, [&](int x, int y, Vec3 p) {
    const double lat = latitudeOf(y, size.height) + 0.04 * bands.fbm(p * 3.0, 4);
    double t = 0.5 + 0.22 * std::sin(lat * 9.0) + 0.12 * std::sin(lat * 23.0 + 1.3) +
               0.1 * streak.fbm({p.x * 3.0, p.y * 3.0, p.z * 40.0}, 5);
    t += 0.15 * std::pow(std::abs(std::sin(lat)), 3.0);  // paler, hazier poles
    for (const auto& s : storms) {
      const double d = std::acos(std::min(1.0, dot(p, s.centre))) / s.radius;
      t += 0.35 * std::exp(-d * d * 2.0) - 0.12 * std::exp(-std::pow((d - 1.2) / 0.3, 2.0));
    }
    put(g.colour, x, y, ramp(palette, t));
  });
  return g;
}

const std::map<std::string, std::function<Generated(Size)>, std::less<>>& recipes() {
  static const std::map<std::string, std::function<Generated(Size)>, std::less<>> table = {
      {"meteoroid", meteoroid},
      {"comet-nucleus", cometNucleus},
      {"comet-67p-surface", comet67p},
      {"meteorite-surface", meteoriteSurface},
      {"hiiaka", hiiaka},
      {"namaka", namaka},
      {"pandora", pandora},
      {"helene", helene},
      {"venus-surface", venusSurface},
      {"planetx", planetX},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& surfaceNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, fn] : recipes()) out.push_back(name);
    return out;
  }();
  return names;
}

bool canGenerateSurface(std::string_view name) {
  return recipes().contains(name);
}

Generated generateSurface(std::string_view name, Size size) {
  const auto it = recipes().find(name);
  if (it == recipes().end()) {
    throw std::invalid_argument("no surface recipe for \"" + std::string(name) + "\"");
  }
  return it->second(size);
}

}  // namespace assets
