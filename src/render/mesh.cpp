#include "render/mesh.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "render/noise.hpp"

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec3 onSphere(float lon, float lat) {
  return {std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon)};
}
glm::vec3 east(float lon) {
  return {std::cos(lon), 0.0f, std::sin(lon)};
}
glm::vec3 north(float lon, float lat) {
  return {-std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon)};
}

// The sign that makes cross(normal, tangent) * w point along `up`.
float handedness(glm::vec3 normal, glm::vec3 tangent, glm::vec3 up) {
  return glm::dot(glm::cross(normal, tangent), up) < 0.0f ? -1.0f : 1.0f;
}

// Front-facing triangles wind counter-clockwise on screen; in the engine's left-handed frame
// that is a standard cross product of their edges pointing away from the outside.
void triangle(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, glm::vec3 outward) {
  const glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position,
                  pc = m.vertices[c].position;
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) > 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

std::uint16_t index(int i) {
  return static_cast<std::uint16_t>(i);
}

// A grid of (columns + 1) x (rows + 1) vertices over longitudes lon0..lon1 and latitudes from
// north to south, with `place` giving each vertex.
template <class Place>
MeshData grid(int columns, int rows, float lon0, float lon1, Place place) {
  MeshData m;
  m.vertices.reserve(static_cast<std::size_t>((columns + 1) * (rows + 1)));
  for (int j = 0; j <= rows; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(rows);
    const float lat = kPi * (0.5f - v);
    for (int i = 0; i <= columns; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(columns);
      const float lon = lon0 + (lon1 - lon0) * t;
      Vertex vx;
      vx.uv = {0.5f + lon / (2.0f * kPi), v};
      place(vx, lon, lat);
      m.vertices.push_back(vx);
    }
  }
  m.indices.reserve(static_cast<std::size_t>(columns * rows * 6));
  const int stride = columns + 1;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const int a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
      const glm::vec3 outward = m.vertices[static_cast<std::size_t>(a)].position +
                                m.vertices[static_cast<std::size_t>(d)].position;
      // The pole rows have one edge of zero length: one triangle each.
      if (j != 0) triangle(m, index(a), index(c), index(b), outward);
      if (j != rows - 1) triangle(m, index(b), index(c), index(d), outward);
    }
  }
  return m;
}

void placeOnSphere(Vertex& v, float lon, float lat) {
  const glm::vec3 n = onSphere(lon, lat);
  v.position = n * kBodyRadius;
  v.normal = n;
  const glm::vec3 t = east(lon);
  v.tangent = glm::vec4(t, handedness(n, t, north(lon, lat)));
}

}  // namespace

MeshData sphere(int columns, int rows) {
  return grid(columns, rows, -kPi, kPi, placeOnSphere);
}

Cutaway cutawaySphere(int columns, int rows, float halfWedgeDegrees) {
  const float half = halfWedgeDegrees * kPi / 180.0f;
  Cutaway c;
  c.shell = grid(columns, rows, half, 2.0f * kPi - half, placeOnSphere);
  // Each face is the half plane through the polar axis at one edge of the wedge, facing into
  // the wedge: a square of the body's radius by its diameter, trimmed to the disc per pixel.
  for (const float lon : {half, -half}) {
    const glm::vec3 out = onSphere(lon, 0.0f);
    const glm::vec3 facing = east(lon) * (lon > 0.0f ? -1.0f : 1.0f);
    const auto base = index(static_cast<int>(c.cut.vertices.size()));
    for (const glm::vec2 corner :
         {glm::vec2(0, -1), glm::vec2(1, -1), glm::vec2(0, 1), glm::vec2(1, 1)}) {
      Vertex v;
      v.position = (out * corner.x + glm::vec3(0, corner.y, 0)) * kBodyRadius;
      v.normal = facing;
      v.tangent = glm::vec4(out, handedness(facing, out, {0, 1, 0}));
      v.uv = corner;
      c.cut.vertices.push_back(v);
    }
    triangle(c.cut, base, index(base + 1), index(base + 2), facing);
    triangle(c.cut, index(base + 1), index(base + 3), index(base + 2), facing);
  }
  return c;
}

MeshData ring(float inner, float outer, int segments) {
  MeshData m;
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    const float a = 2.0f * kPi * t;
    const glm::vec3 dir{std::sin(a), 0.0f, -std::cos(a)};
    for (int k = 0; k < 2; ++k) {
      Vertex v;
      v.position = dir * ((k == 0 ? inner : outer) * kBodyRadius);
      v.normal = {0.0f, 1.0f, 0.0f};
      v.tangent = glm::vec4(dir, 1.0f);
      v.uv = {static_cast<float>(k), t};
      m.vertices.push_back(v);
    }
  }
  for (int i = 0; i < segments; ++i) {
    const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    triangle(m, index(a), index(b), index(c), {0, 1, 0});
    triangle(m, index(b), index(d), index(c), {0, 1, 0});
  }
  return m;
}

MeshData lumpySphere(int columns, int rows, const LumpyShape& shape) {
  Random random(shape.seed);
  struct Crater {
    glm::vec3 centre;
    float radius, depth;
  };
  std::vector<Crater> craters;
  for (int i = 0; i < shape.craters; ++i) {
    const float r = random.range(0.12f, 0.45f);
    craters.push_back({random.onSphere(), r, random.range(0.04f, 0.09f) * r / 0.3f});
  }
  const auto radiusAt = [&](glm::vec3 dir) {
    float r = 1.0f + shape.lumpiness * fbm(dir * 1.6f, 4, shape.seed);
    for (const Crater& c : craters) {
      const float d = std::acos(std::clamp(glm::dot(dir, c.centre), -1.0f, 1.0f)) / c.radius;
      if (d < 1.4f) {
        // A bowl inside, a low rim just outside.
        const float bowl = d < 1.0f ? (d * d - 1.0f) : 0.0f;
        const float rim = 0.25f * std::exp(-12.0f * (d - 1.0f) * (d - 1.0f));
        r += c.depth * (bowl + rim);
      }
    }
    // Two lobes: the body thins about its waist, across its long (x) axis.
    r *= 1.0f - shape.lobes * 0.35f * std::exp(-8.0f * dir.x * dir.x);
    return r;
  };
  const auto point = [&](float lon, float lat) {
    const glm::vec3 dir = onSphere(lon, lat);
    return dir * radiusAt(dir) * shape.stretch * kBodyRadius;
  };
  MeshData m = grid(columns, rows, -kPi, kPi, [&](Vertex& v, float lon, float lat) {
    v.position = point(lon, lat);
    // The surface's own normal from its neighbours a small step away.
    const float e = 0.5f * kPi / static_cast<float>(rows);
    const glm::vec3 alongEast = point(lon + e, lat) - point(lon - e, lat);
    const float la = std::min(lat + e, 0.5f * kPi), lb = std::max(lat - e, -0.5f * kPi);
    const glm::vec3 alongNorth = point(lon, la) - point(lon, lb);
    glm::vec3 n = glm::cross(alongEast, alongNorth);
    if (glm::dot(n, v.position) < 0.0f) n = -n;
    const float len = glm::length(n);
    n = len > 1e-9f ? n / len : glm::normalize(onSphere(lon, lat));
    if (std::abs(lat) > 0.5f * kPi - 1e-3f) n = glm::normalize(v.position);
    v.normal = n;
    glm::vec3 t = east(lon) - n * glm::dot(east(lon), n);
    t = glm::length(t) > 1e-6f ? glm::normalize(t) : east(lon);
    v.tangent = glm::vec4(t, handedness(n, t, north(lon, lat)));
  });
  return m;
}

std::vector<PointVertex> cloud(const CloudShape& s) {
  Random random(s.seed);
  std::vector<PointVertex> points;
  points.reserve(static_cast<std::size_t>(s.count));
  for (int i = 0; i < s.count; ++i) {
    glm::vec3 dir;
    float radius;
    if (s.flatten < 1.0f) {
      // A belt: evenly over the annulus, thickest in its middle plane.
      const float a = random.range(0.0f, 2.0f * kPi);
      const float ri = s.inner * s.inner, ro = s.outer * s.outer;
      radius = std::sqrt(ri + (ro - ri) * random.uniform());
      const float height = (random.uniform() + random.uniform() - 1.0f) * s.flatten;
      dir = {std::sin(a), height, -std::cos(a)};
    } else {
      dir = random.onSphere();
      float t = random.uniform();
      if (s.surfaceBias) t = 1.0f - t * t * t;
      // Even density through the shell's volume, unless biased to its surface.
      const float r3i = s.inner * s.inner * s.inner, r3o = s.outer * s.outer * s.outer;
      radius = s.surfaceBias ? s.inner + (s.outer - s.inner) * t : std::cbrt(r3i + (r3o - r3i) * t);
    }
    PointVertex p;
    p.position = dir * radius * kBodyRadius;
    p.size = s.size * kBodyRadius * random.range(0.6f, 1.4f);
    const float b = s.brightness * random.range(0.4f, 1.0f);
    p.color = glm::vec4(s.color * b, b);
    points.push_back(p);
  }
  return points;
}

std::vector<PointVertex> tail(const TailShape& s) {
  Random random(s.seed);
  std::vector<PointVertex> points;
  points.reserve(static_cast<std::size_t>(s.count));
  const int ion = s.count / 3;
  for (int i = 0; i < s.count; ++i) {
    const bool isIon = i < ion;
    // Denser near the head.
    const float t = std::pow(random.uniform(), isIon ? 1.2f : 1.8f);
    const float along = t * s.length;
    const float spread = isIon ? 0.04f + 0.05f * along : 0.12f + 0.2f * along;
    const float a = random.range(0.0f, 2.0f * kPi);
    const float r = spread * std::sqrt(random.uniform());
    // The dust tail bends a little to one side as its grains fall behind the orbit.
    const float bend = isIon ? 0.0f : 0.04f * along * along;
    PointVertex p;
    p.position = glm::vec3(r * std::cos(a) + bend, r * std::sin(a), along + 0.3f) * kBodyRadius;
    // Grains far down the tail are spread thin: larger, fainter points that merge into a haze.
    p.size = kBodyRadius * (isIon ? 0.3f : 0.4f + 1.4f * t) * random.range(0.7f, 1.3f);
    const float fade = (1.0f - t) * (1.0f - t);
    const float b = (isIon ? 0.10f : 0.12f) * fade * random.range(0.6f, 1.0f);
    p.color = glm::vec4((isIon ? s.ion : s.dust) * b, b);
    points.push_back(p);
  }
  return points;
}

std::vector<PointVertex> starField(int count, std::uint32_t seed) {
  Random random(seed);
  std::vector<PointVertex> stars;
  stars.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    PointVertex p;
    p.position = random.onSphere();
    // Many faint stars, few bright ones, as the sky has them.
    const float m = random.uniform();
    const float brightness = 0.12f + 0.8f * m * m * m * m;
    p.size = 1.2f + 2.0f * m * m * m;
    // From warm to blue-white.
    const float tint = random.uniform();
    const glm::vec3 color = tint < 0.2f   ? glm::vec3(1.0f, 0.85f, 0.7f)
                            : tint < 0.7f ? glm::vec3(1.0f, 1.0f, 1.0f)
                                          : glm::vec3(0.75f, 0.85f, 1.0f);
    p.color = glm::vec4(color * brightness, brightness);
    stars.push_back(p);
  }
  return stars;
}

}  // namespace render
