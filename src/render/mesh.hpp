#pragma once

// The generated meshes, as vertex and index data in the model's own frame (the engine's
// left-handed one: x right, y up, z forward). A sphere is one unit across (radius 0.5), as the
// content's collision shapes and name anchors assume; its longitude 0 faces a camera that
// looks along +z at it, east to the right, north up. Triangles wind counter-clockwise seen
// from outside on the screen the renderer draws to.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace render {

inline constexpr float kBodyRadius = 0.5f;

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 tangent{1.0f, 0.0f, 0.0f, 1.0f};  // east; w makes cross(normal, tangent) * w north
  glm::vec2 uv{0.0f};
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
};

// A soft point of a particle cloud: where, how large in the model's units, what colour
// (linear, premultiplied by its brightness).
struct PointVertex {
  glm::vec3 position{0.0f};
  float size = 0.01f;
  glm::vec4 color{1.0f};
};

// A UV sphere of `columns` x `rows` quads, equirectangular texture coordinates (u from
// longitude -180 to 180, v from north to south).
MeshData sphere(int columns, int rows);

// A sphere with the wedge of longitudes from -halfWedge to +halfWedge degrees taken out, from
// pole to pole: `shell` is what is left of the surface, `cut` the two flat faces of the cut,
// squares the fragment shader trims to the circle.
struct Cutaway {
  MeshData shell;
  MeshData cut;
};
Cutaway cutawaySphere(int columns, int rows, float halfWedgeDegrees);

// A flat annulus in the model's xz plane between the two radii, in body radii (so 1 is the
// sphere's surface); u runs from the inner edge (0) to the outer one (1), v round it. Seen from
// both sides.
MeshData ring(float inner, float outer, int segments);

// An irregular body: a sphere displaced by seeded noise and craters, stretched along its axes.
struct LumpyShape {
  std::uint32_t seed = 1;
  float lumpiness = 0.25f;  // relative depth of the noise
  int craters = 12;
  glm::vec3 stretch{1.0f};  // per axis
  float lobes = 0.0f;       // 0: one body; towards 1 a waist between two lobes
};
MeshData lumpySphere(int columns, int rows, const LumpyShape& shape);

// Particle clouds, in the model's frame.
struct CloudShape {
  std::uint32_t seed = 1;
  int count = 2000;
  float inner = 0.8f, outer = 1.0f;  // radii, in body radii
  float flatten = 1.0f;              // 1: a sphere; towards 0 a disc in the xz plane
  float size = 0.02f;                // in body radii
  glm::vec3 color{1.0f};             // linear
  float brightness = 1.0f;
  bool surfaceBias = false;  // more points near the outer radius (a bubble)
};
std::vector<PointVertex> cloud(const CloudShape& shape);

// A comet's tail along +z from the nucleus: a dust tail fanning out and a narrow ion tail.
struct TailShape {
  std::uint32_t seed = 1;
  // Every grain is a large soft point blended over the others; the tail's pixels cost more
  // than the rest of its scene on a software rasteriser, so it has as few as keep it a haze.
  int count = 1600;
  float length = 6.0f;  // in body radii
  glm::vec3 dust{1.0f, 0.95f, 0.85f};
  glm::vec3 ion{0.5f, 0.7f, 1.0f};
};
std::vector<PointVertex> tail(const TailShape& shape);

// Directions of the star field on the unit sphere, with sizes in pixels and colours.
std::vector<PointVertex> starField(int count, std::uint32_t seed);

}  // namespace render
