// The generated meshes: faces wind towards the outside, longitude 0 faces a camera looking
// along +z, the cutaway opens towards it, and the irregular bodies come out the same each run.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "render/mesh.hpp"

namespace {

using render::MeshData;

// Front faces wind counter-clockwise on screen: in the engine's left-handed frame the standard
// cross product of their edges points inwards.
void expectOutwardFaces(const MeshData& m, glm::vec3 centre, const char* what) {
  int wrong = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]].position,
                    b = m.vertices[m.indices[i + 1]].position,
                    c = m.vertices[m.indices[i + 2]].position;
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) continue;
    if (glm::dot(n, (a + b + c) / 3.0f - centre) >= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << what;
}

TEST(Sphere, IsOneUnitAcrossWithLongitudeZeroFacingTheCamera) {
  const MeshData m = render::sphere(64, 32);
  expectOutwardFaces(m, glm::vec3(0.0f), "sphere");
  for (const render::Vertex& v : m.vertices) {
    ASSERT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
    // The tangent runs east and, crossed with the normal, points north.
    const glm::vec3 north = glm::cross(v.normal, glm::vec3(v.tangent)) * v.tangent.w;
    if (std::abs(v.position.y) < 0.45f) {
      EXPECT_GT(north.y, 0.0f);
    }
    if (std::abs(v.uv.x - 0.5f) < 1e-6f && std::abs(v.uv.y - 0.5f) < 1e-6f) {
      EXPECT_NEAR(v.position.z, -0.5f, 1e-6f) << "longitude 0 on the equator faces -z";
    }
    if (std::abs(v.uv.x - 0.75f) < 1e-6f && std::abs(v.uv.y - 0.5f) < 1e-6f) {
      EXPECT_NEAR(v.position.x, 0.5f, 1e-6f) << "east is to the viewer's right";
    }
    if (v.uv.y == 0.0f) {
      EXPECT_NEAR(v.position.y, 0.5f, 1e-6f) << "the map's top row is north";
    }
  }
}

TEST(Cutaway, OpensTheWedgeFacingTheCameraAndClosesItWithTwoFaces) {
  const render::Cutaway c = render::cutawaySphere(64, 32, 45.0f);
  expectOutwardFaces(c.shell, glm::vec3(0.0f), "shell");
  for (const render::Vertex& v : c.shell.vertices) {
    const float lon = std::atan2(v.position.x, -v.position.z);
    if (std::hypot(v.position.x, v.position.z) > 1e-4f) {
      EXPECT_GE(std::abs(lon), 3.14159265f / 4.0f - 1e-4f) << "a vertex in the open wedge";
    }
  }
  ASSERT_EQ(c.cut.vertices.size(), 8u);
  for (std::size_t i = 0; i + 2 < c.cut.indices.size(); i += 3) {
    const render::Vertex& a = c.cut.vertices[c.cut.indices[i]];
    const glm::vec3 n = glm::cross(c.cut.vertices[c.cut.indices[i + 1]].position - a.position,
                                   c.cut.vertices[c.cut.indices[i + 2]].position - a.position);
    EXPECT_LT(glm::dot(n, a.normal), 0.0f) << "a cut face turned away from the wedge";
    // Both faces are seen from the camera, which stands on the -z side.
    EXPECT_LT(a.normal.z, 0.0f);
  }
}

TEST(LumpyBody, IsTheSameForOneSeedAndIrregular) {
  render::LumpyShape shape;
  shape.seed = 42;
  shape.stretch = {1.6f, 0.7f, 0.7f};
  const MeshData a = render::lumpySphere(48, 24, shape), b = render::lumpySphere(48, 24, shape);
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    ASSERT_EQ(a.vertices[i].position, b.vertices[i].position);
  }
  expectOutwardFaces(a, glm::vec3(0.0f), "lumpy body");
  float lo = 1e9f, hi = 0.0f;
  for (const render::Vertex& v : a.vertices) {
    const float r = glm::length(v.position / shape.stretch);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_GT(hi - lo, 0.05f) << "no lumps";
  shape.seed = 43;
  const MeshData other = render::lumpySphere(48, 24, shape);
  EXPECT_NE(other.vertices[300].position, a.vertices[300].position);
}

TEST(Cloud, StaysInItsShellAndFlattensIntoABelt) {
  render::CloudShape shell;
  shell.inner = 0.7f;
  const auto points = render::cloud(shell);
  ASSERT_EQ(points.size(), static_cast<std::size_t>(shell.count));
  for (const render::PointVertex& p : points) {
    const float r = glm::length(p.position) / 0.5f;
    ASSERT_GE(r, 0.7f - 1e-4f);
    ASSERT_LE(r, 1.0f + 1e-4f);
  }
  render::CloudShape belt = shell;
  belt.flatten = 0.05f;
  for (const render::PointVertex& p : render::cloud(belt)) {
    const float across = std::hypot(p.position.x, p.position.z) / 0.5f;
    ASSERT_GE(across, 0.7f - 1e-4f);
    ASSERT_LE(across, 1.0f + 1e-4f);
    ASSERT_LE(std::abs(p.position.y), 0.05f * across * 0.5f + 1e-4f);
  }
}

}  // namespace
