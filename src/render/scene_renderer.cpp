#include "render/scene_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/noise.hpp"
#include "render/procedural.hpp"
#include "render/shaders.hpp"

namespace render {

namespace {
// Every uniform the scene's programs read, by a number of its own: a draw finds a location in
// an array rather than by name.
enum class U {
  ambient,
  atmosphere,
  bottom,
  cameraPos,
  center,
  cloudShift,
  color,
  dim,
  emissive,
  features,
  glint,
  glowing,
  hole,
  hollow,
  infinite,
  inner,
  layerColor,
  layerCount,
  layerRadius,
  lightColor,
  lightCount,
  lightPos,
  model,
  normalMatrix,
  opacity,
  origin,
  orthographic,
  pixelsPerUnit,
  planet,
  pointRange,
  right,
  ring,
  ringCenter,
  ringNormal,
  scale,
  size,
  tint,
  top,
  up,
  viewDir,
  viewProj,
  count
};
// Must stay in the order of U, since build looks up entry i for enumerator i. The assert below
// catches a missing or extra name but not two that changed places.
constexpr const char* kUniformNames[] = {
    "u_ambient",    "u_atmosphere",   "u_bottom",        "u_cameraPos",    "u_center",
    "u_cloudShift", "u_color",        "u_dim",           "u_emissive",     "u_features",
    "u_glint",      "u_glowing",      "u_hole",          "u_hollow",       "u_infinite",
    "u_inner",      "u_layerColor",   "u_layerCount",    "u_layerRadius",  "u_lightColor",
    "u_lightCount", "u_lightPos",     "u_model",         "u_normalMatrix", "u_opacity",
    "u_origin",     "u_orthographic", "u_pixelsPerUnit", "u_planet",       "u_pointRange",
    "u_right",      "u_ring",         "u_ringCenter",    "u_ringNormal",   "u_scale",
    "u_size",       "u_tint",         "u_top",           "u_up",           "u_viewDir",
    "u_viewProj"};
static_assert(std::size(kUniformNames) == static_cast<std::size_t>(U::count));
}  // namespace

struct SceneRenderer::Program {
  GlObject gl;
  std::array<GLint, static_cast<std::size_t>(U::count)> uniforms{};
  GLint u(U which) const { return uniforms[static_cast<std::size_t>(which)]; }
  void use() const { glUseProgram(gl.id()); }
};

namespace {

// Declared ahead of its definition with the default for `defines`, which C++ lets only one of the
// two state.
std::unique_ptr<SceneRenderer::Program> build(std::string_view name, const char* vs, const char* fs,
                                              bool gles, std::string& error,
                                              const std::string& defines = {});

// The samplers of a program, bound to fixed units once.
void bindSamplers(GLuint program, std::initializer_list<std::pair<const char*, int>> units) {
  // glUniform1i writes to the program in use, so this one is made current first, and it stays
  // current on return. A sampler that a variant lacks has location -1, and GL ignores the write.
  glUseProgram(program);
  for (const auto& [name, unit] : units) {
    glUniform1i(glGetUniformLocation(program, name), unit);
  }
}

// Leaves `unit` the active one, so a bare glBindTexture made afterwards lands on that unit.
void bindTexture(int unit, GLuint texture) {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

constexpr float kPi = 3.14159265f;
// Shared by the ring mesh made in init and the hole worked out in drawGlow; both must count the
// same sides for the hole to stay inside the body's disc.
constexpr int kGlowSides = 24;

std::string number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", static_cast<double>(v));
  return buffer;
}

}  // namespace

namespace {
std::unique_ptr<SceneRenderer::Program> build(std::string_view name, const char* vs, const char* fs,
                                              bool gles, std::string& error,
                                              const std::string& defines) {
  auto p = std::make_unique<SceneRenderer::Program>();
  p->gl = makeProgram(name, vs, fs, gles, error, defines);
  // Null tells the caller that the program failed, with the reason left in `error`.
  if (!p->gl) return nullptr;
  // Looked up once: a name the program lacks (a feature it was built without) is -1, which GL
  // ignores.
  for (std::size_t i = 0; i < p->uniforms.size(); ++i) {
    p->uniforms[i] = glGetUniformLocation(p->gl.id(), kUniformNames[i]);
  }
  return p;
}
}  // namespace

// The columns of `rotation` are taken as the camera's right, up and forward axes. They must be
// orthonormal, because the transpose below stands in for the inverse. Sizes and clip distances are
// clamped so that neither the aspect nor the projection divides by zero, even for a window of no
// height or a far plane at or before the near one.
View makeView(glm::vec3 position, const glm::mat3& rotation, bool orthographic, float fovDegrees,
              float halfHeight, float nearClip, float farClip, int width, int height) {
  View v;
  v.position = position;
  v.rotation = rotation;
  v.right = rotation[0];
  v.up = rotation[1];
  v.forward = rotation[2];
  v.orthographic = orthographic;
  v.width = std::max(width, 1);
  v.height = std::max(height, 1);
  const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
  nearClip = std::max(nearClip, 1e-4f);
  farClip = std::max(farClip, nearClip * 1.001f);
  v.nearClip = nearClip;
  // Into the camera's own frame, then z flipped: GL's eye looks down -z.
  glm::mat4 toCamera(glm::transpose(rotation));
  // The translation is on the right, so a point is first taken relative to the camera and only
  // then turned into its axes.
  toCamera = toCamera * glm::translate(glm::mat4(1.0f), -position);
  const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  v.view = flip * toCamera;
  const float halfPixels = static_cast<float>(v.height) * 0.5f;
  if (orthographic) {
    v.projection = glm::ortho(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight,
                              nearClip, farClip);
    // In a parallel view a unit takes the same pixels at any distance: a height of 1080 with
    // halfHeight 5 gives 540 / 5 = 108.
    v.pixelsPerUnit = halfPixels / halfHeight;
  } else {
    const float fov = glm::radians(fovDegrees);
    v.projection = glm::perspective(fov, aspect, nearClip, farClip);
    // Here the figure holds for a unit at distance 1 and shrinks in proportion to distance. A
    // height of 1080 at 60 degrees gives 540 / tan(30) = about 935, so a unit ten away takes about
    // 94 pixels.
    v.pixelsPerUnit = halfPixels / std::tan(fov * 0.5f);
  }
  v.viewProjection = v.projection * v.view;
  return v;
}

SceneRenderer::SceneRenderer(const MaterialTable& materials, TextureCache& textures, Warn warn)
    : materials_(materials), textures_(textures), warn_(std::move(warn)) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::init(bool gles, std::string& error) {
  // Kept because lit goes on building programs long after init.
  gles_ = gles;
  // The lit bodies' program now, so that a driver that cannot build it says so at once.
  std::string defines = "#define LIGHTS 2\n";
  auto plain = build("body", shaders::kBodyVertex, shaders::kBodyFragment, gles, error, defines);
  if (!plain) return false;
  bindSamplers(
      plain->gl.id(),
      {{"u_map", 0}, {"u_night", 1}, {"u_clouds", 2}, {"u_normalMap", 3}, {"u_ringMap", 4}});
  // The 2 is the light count in the low four bits of the key lit packs, with no feature bits. lit
  // falls back on this very entry when another variant does not build, so it must exist before lit
  // is called.
  lit_[2] = std::move(plain);
  points_ = build("points", shaders::kPointsVertex, shaders::kPointsFragment, gles, error);
  // Each program is tried only if the one before it was built, so `error` still holds the first
  // failure when backdrop_ is tested below.
  if (points_) glow_ = build("glow", shaders::kGlowVertex, shaders::kGlowFragment, gles, error);
  if (glow_) {
    backdrop_ =
        build("backdrop", shaders::kBackdropVertex, shaders::kBackdropFragment, gles, error);
  }
  if (!backdrop_) return false;
  glUseProgram(0);
  // The backdrop is drawn without vertex attributes, yet a core profile refuses a draw with no
  // vertex array bound, hence this empty one.
  emptyArray_ = makeVertexArray();
  // The starting values are a fallback should the query write nothing. The upper end is then cut
  // to 128 but never below the lower end: a driver that reports 1 to 2048 gives 1 to 128.
  GLfloat range[2] = {1.0f, 64.0f};
  glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
  pointRange_[0] = std::max(range[0], 1.0f);
  pointRange_[1] = std::max(std::min(range[1], 128.0f), pointRange_[0]);
  // The glow's ring and the stars are the same for every scene: made now. The ring's outer
  // edge holds the glow's circle, its inner edge (pulled in to the hole the body leaves, in the
  // vertex stage) lies within the body's disc, so that no pixel works out a glow nobody sees.
  glowQuad_ = &mesh("glow-ring", [] {
    MeshData m;
    // The corners are pushed out until the middles of the sides touch the unit circle: 1 / cos(7.5
    // degrees) is about 1.0086. Position z is no depth here but tells the edges apart, 0 for outer
    // and 1 for inner.
    const float outer = 1.0f / std::cos(kPi / kGlowSides);
    for (int i = 0; i < kGlowSides; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / kGlowSides;
      Vertex v;
      v.position = glm::vec3(std::cos(a) * outer, std::sin(a) * outer, 0.0f);
      m.vertices.push_back(v);
      v.position = glm::vec3(std::cos(a), std::sin(a), 1.0f);
      m.vertices.push_back(v);
    }
    // Outer vertices have even indices and inner ones odd, and each side is two triangles between
    // neighbouring pairs. The remainder closes the ring: side 23 joins vertices 46 and 47 to 0 and
    // 1.
    for (int i = 0; i < kGlowSides; ++i) {
      const auto o0 = static_cast<std::uint16_t>(2 * i), i0 = static_cast<std::uint16_t>(2 * i + 1);
      const auto o1 = static_cast<std::uint16_t>(2 * ((i + 1) % kGlowSides));
      const auto i1 = static_cast<std::uint16_t>(o1 + 1);
      m.indices.insert(m.indices.end(), {o0, o1, i0, i0, o1, i1});
    }
    return m;
  });
  stars_ = &pointMesh("stars", [] { return starField(2200, 20240611u); });
  // Made now: making one binds it, which must not happen between a draw's bindings.
  (void)textures_.white();
  for (const auto kind : {TextureCache::Plain::White, TextureCache::Plain::Black,
                          TextureCache::Plain::Clear, TextureCache::Plain::Flat}) {
    (void)textures_.plain(kind);
  }
  return true;
}

// Finds the program for a kind of surface, its features and a light count, and builds it on first
// use. A draw can therefore compile a program unless buildProgram or warm came first. Building
// leaves no program in use, so a caller must call use() after this and before it sets a uniform.
const SceneRenderer::Program& SceneRenderer::lit(Lit kind, unsigned features, int lights) {
  lights = std::clamp(lights, 1, Lights::kMax);
  // A star's light is its own, whatever shines on it. The layers of a lit body that read a map
  // each take a program of their own; the others are a uniform.
  const bool star = kind == Lit::Body && (features & kEmissive);
  // Only what changes the program's text stays in the key. A planet with night lights and a glint
  // gets the NIGHT program, and the glint reaches it through the features uniform that drawSurface
  // sets.
  features = kind != Lit::Body ? 0u : star ? kEmissive : features & kMapped;
  // Two lights at most in one program, or four: the lights past those that shine are skipped.
  lights = star ? 1 : lights <= 2 ? 2 : Lights::kMax;
  // Lights fill bits 0 to 3, features start at bit 4 and the kind at bit 16. Feature flags must
  // therefore fit in twelve bits and the light count in four, or two variants would share a key.
  const unsigned key =
      static_cast<unsigned>(kind) << 16 | features << 4 | static_cast<unsigned>(lights);
  if (const auto it = lit_.find(key); it != lit_.end()) return *it->second;
  static constexpr std::pair<unsigned, const char*> kNames[] = {{kNight, "NIGHT"},
                                                                {kClouds, "CLOUDS"},
                                                                {kRelief, "RELIEF"},
                                                                {kRingShadow, "RING_SHADOW"},
                                                                {kEmissive, "EMISSIVE"}};
  std::string defines = "#define LIGHTS " + std::to_string(lights) + "\n";
  for (const auto& [bit, define] : kNames) {
    if (features & bit) defines += std::string("#define ") + define + " 1\n";
  }
  const char* fragment = kind == Lit::Body   ? shaders::kBodyFragment
                         : kind == Lit::Ring ? shaders::kRingFragment
                                             : shaders::kCutFragment;
  const char* name = kind == Lit::Body ? "body" : kind == Lit::Ring ? "ring" : "cutaway";
  std::string error;
  auto p = build(name, shaders::kBodyVertex, fragment, gles_, error, defines);
  if (!p) {
    // Cannot happen with a driver that built the plain program; if it does, draw plainly.
    warn_(error);
    return *lit_.at(2);
  }
  // The unit numbers are the ones drawSurface and drawRing bind their textures to, and the same as
  // in init.
  bindSamplers(
      p->gl.id(),
      {{"u_map", 0}, {"u_night", 1}, {"u_clouds", 2}, {"u_normalMap", 3}, {"u_ringMap", 4}});
  glUseProgram(0);
  return *lit_.emplace(key, std::move(p)).first->second;
}

// Builds ahead the programs drawSurface, drawCut and drawRing will ask lit for. `lights` has to
// fall in the same group as the count at draw time, or a different variant is compiled then. Belts
// and shells need none of these, being drawn with points_.
void SceneRenderer::buildProgram(const ModelParts& parts, int lights) {
  switch (parts.kind) {
    case ModelParts::Kind::Cutaway:
      (void)lit(Lit::Cut, 0, lights);
      // A cut-away body needs two programs, one for its cut faces and the body's for the shell
      // around them.
      [[fallthrough]];
    case ModelParts::Kind::Sphere:
    case ModelParts::Kind::Lumpy:
    case ModelParts::Kind::Comet:
      (void)lit(Lit::Body, parts.features, lights);
      break;
    default:
      break;
  }
  if (parts.ring) (void)lit(Lit::Ring, 0, lights);
}

// Returns the mesh kept under `key`, calling `make` and uploading only on a miss. The key must
// therefore name everything that shapes the geometry, since a second caller with the same key gets
// the first one's mesh whatever its `make` would produce.
const GpuMesh& SceneRenderer::mesh(const std::string& key, const std::function<MeshData()>& make) {
  if (const auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  const MeshData data = make();
  GpuMesh m;
  m.vertexArray = makeVertexArray();
  m.vertices = makeBuffer();
  m.indices = makeBuffer();
  glBindVertexArray(m.vertexArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The index buffer's binding is stored in the vertex array, so that array must be bound already,
  // and drawing later needs only the array. Indices are 16 bits wide, which limits a mesh to 65536
  // vertices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glCounts().bufferUploads += 2;
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // The attribute numbers 0 to 3 are fixed here and must agree with the vertex shaders that read
  // this layout.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, tangent)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  // Counts indices, not vertices, as glDrawElements expects.
  m.count = static_cast<GLsizei>(data.indices.size());
  return meshes_.emplace(key, std::move(m)).first->second;
}

// Works as mesh does, but without indices, so `count` is the number of vertices for glDrawArrays.
// Both keep their results in meshes_, so their keys must not collide: clouds, tails and stars have
// prefixes or names of their own.
const GpuMesh& SceneRenderer::pointMesh(const std::string& key,
                                        const std::function<std::vector<PointVertex>()>& make) {
  if (const auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  const std::vector<PointVertex> data = make();
  GpuMesh m;
  m.points = true;
  m.vertexArray = makeVertexArray();
  m.vertices = makeBuffer();
  glBindVertexArray(m.vertexArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(PointVertex)),
               data.data(), GL_STATIC_DRAW);
  ++glCounts().bufferUploads;
  const auto stride = static_cast<GLsizei>(sizeof(PointVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(PointVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(PointVertex, size)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(PointVertex, color)));
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(data.size());
  return meshes_.emplace(key, std::move(m)).first->second;
}

namespace {
// Stand-in maps at a size that reads on a large model yet is quick to draw at preparation.
int standInWidth(const Material& m) {
  // The named styles get twice the width. The height is half the width, so 512 means four times
  // the pixels of 256 to draw.
  if (m.style == "earth" || m.style == "banded" || m.style == "banded-storm" || m.style == "mars" ||
      m.style == "ice-giant" || m.style == "hazy" || m.style == "sun") {
    return 512;
  }
  return 256;
}
}  // namespace

int SceneRenderer::mapWidthFor(float pixels) {
  // Across the middle of the disc a map of 2 pi r texels meets the screen texel for pixel; a
  // little under half that still reads sharp, and the limb needs less.
  const float want = std::max(pixels, 1.0f) * 4.0f;
  // Doubles from 256 until the wish is met or 8192 is reached: 0 pixels gives 256, 100 wants 400
  // and gives 512, and 3000 wants 12000 and stops at 8192.
  int width = 256;
  while (static_cast<float>(width) < want && width < 8192) width *= 2;
  return width;
}

// Chooses every map the model draws with and derives its feature bits from what was found. With
// `wait` false a reference may name a texture that has yet to arrive; texture() and ready() deal
// with that. An empty reference means there is no such map at all.
void SceneRenderer::resolveTextures(ModelParts& p, int width, bool wait) {
  const Material& m = *p.material;
  // Variants of one body share their stand-ins: they are drawn from the map's name.
  const std::string name = (m.map.empty() ? m.name : m.map) + "/" + m.style;
  const auto standIn = [&](const std::string& what, TextureKind kind, auto draw) -> MapRef {
    const std::string key = "stand-in:" + name + ":" + what;
    if (!textures_.made(key, kind, true, draw)) return {};
    return MapRef{key, "", kind};
  };
  // A map of the maps folder: waited for, or asked for and drawn as a stand-in meanwhile.
  const auto file = [&](const std::string& map, TextureKind kind) -> MapRef {
    bool ready = false;
    (void)textures_.fileSoon(map, kind, width, ready);  // says once when there is no file
    if (textures_.missing(map)) return {};
    if (wait && !ready && !textures_.file(map, kind, width)) return {};
    return MapRef{TextureCache::mapKey(map, kind), map, kind};
  };
  const bool body = p.kind != ModelParts::Kind::Shell && p.kind != ModelParts::Kind::Belt &&
                    p.kind != ModelParts::Kind::Ring;
  // Cleared first, because a model is resolved again in later preparations and must not keep a
  // reference that no longer applies.
  p.map = p.night = p.clouds = p.normal = p.ringMap = MapRef{};
  p.mapWidth = width;
  if (body) {
    p.map = m.map.empty() ? MapRef{} : file(m.map, TextureKind::Color);
    if (p.map) {
      // The normal map is taken only along with the colour map. Otherwise file relief would lie
      // over a drawn surface with other features.
      if (!m.normal.empty()) p.normal = file(m.normal, TextureKind::Data);
    } else {
      // Both maps of the stand-in come from one drawing of the surface.
      const int w = standInWidth(m);
      const auto surface = std::make_shared<SurfaceMaps>();
      const auto drawOnce = [&]() -> SurfaceMaps& {
        if (surface->color.empty()) *surface = proceduralSurface(m, w, w / 2);
        return *surface;
      };
      // Must come before the relief below: `surface` is filled only if this call has to draw the
      // colour. If the colour was cached already, the relief is looked up in the cache instead.
      p.map = standIn("surface", TextureKind::Color, [&] { return drawOnce().color; });
      const std::string relief = "stand-in:" + name + ":relief";
      const Texture* normal = textures_.find(relief);
      if (!normal && !surface->normal.empty()) {
        normal = textures_.made(relief, TextureKind::Data, true, [&] { return surface->normal; });
      }
      if (normal) p.normal = MapRef{relief, "", TextureKind::Data};
    }
    if (!m.night.empty()) {
      p.night = file(m.night, TextureKind::Color);
      if (!p.night) {
        p.night =
            standIn("night", TextureKind::Color, [&] { return proceduralNight(m, 1024, 512); });
      }
    }
    if (!m.clouds.empty()) {
      p.clouds = file(m.clouds, TextureKind::Color);
      if (!p.clouds) {
        p.clouds =
            standIn("clouds", TextureKind::Color, [&] { return proceduralClouds(m, 512, 256); });
      }
    }
  }
  if (p.ring || p.kind == ModelParts::Kind::Ring) {
    // Rings' maps are narrow strips: always whole.
    const int keep = width;
    // `file` captures `width` by reference, so setting it to zero changes what it asks for, and
    // zero stands for the whole map. p.mapWidth already holds the real width.
    width = 0;
    p.ringMap = m.ringMap.empty() ? MapRef{} : file(m.ringMap, TextureKind::Color);
    width = keep;
    if (!p.ringMap) {
      p.ringMap = standIn("ring", TextureKind::Color, [&] { return proceduralRing(m, 1024); });
    }
  }
  // These bits choose the program in lit, so expectedFeatures must reach the same ones from the
  // material alone. A light-giving body drops all the others.
  p.features = 0;
  if (m.emissive > 0.0f) {
    p.features = kEmissive;
  } else {
    if (p.night) p.features |= kNight;
    if (p.clouds) p.features |= kClouds;
    if (p.normal) p.features |= kRelief;
    if (m.specular > 0.0f) p.features |= kGlint;
    if (m.atmosphere > 0.0f) p.features |= kAtmosphere;
    if (p.ringed) p.features |= kRingShadow;
  }
}

// Predicts the bits resolveTextures will set without decoding or drawing a map: it only asks
// whether files exist. A normal map counts only if the colour map exists too; without that map,
// the question is whether the drawn surface would have relief.
unsigned SceneRenderer::expectedFeatures(const ModelParts& p) {
  const Material& m = *p.material;
  if (m.emissive > 0.0f) return kEmissive;
  unsigned features = 0;
  const bool body = p.kind != ModelParts::Kind::Shell && p.kind != ModelParts::Kind::Belt &&
                    p.kind != ModelParts::Kind::Ring;
  if (body) {
    const bool map = !m.map.empty() && textures_.exists(m.map);
    const bool relief = map ? !m.normal.empty() && textures_.exists(m.normal) : proceduralRelief(m);
    // A night side and clouds are drawn from their maps or from stand-ins.
    if (!m.night.empty()) features |= kNight;
    if (!m.clouds.empty()) features |= kClouds;
    if (relief) features |= kRelief;
  }
  if (m.specular > 0.0f) features |= kGlint;
  if (m.atmosphere > 0.0f) features |= kAtmosphere;
  if (p.ringed) features |= kRingShadow;
  return features;
}

// Builds the programs a model needs and draws it once into a single pixel, as some drivers finish
// compiling only at the first draw. Returns false without drawing if a model of the same kind,
// features and light count was warmed before. It leaves the viewport at 1 x 1, so the caller must
// set it again before a frame.
bool SceneRenderer::warm(std::string_view meshName, std::string_view materialName, int lights) {
  lights = std::clamp(lights, 1, Lights::kMax);
  std::string key = std::string(meshName) + "\n" + std::string(materialName);
  const ModelParts& shaped = shape(meshName, materialName);
  // Models of one kind and features draw with the same programs and states.
  ModelParts p = shaped;
  // `p` is a copy, so the guessed features and the emptied maps never reach the cached parts that
  // real frames draw.
  p.features = expectedFeatures(p);
  key = std::to_string(static_cast<int>(p.kind)) + ":" + std::to_string(p.features) + ":" +
        std::to_string(lights) + (p.ring ? ":ring" : "") + (p.points ? ":points" : "") +
        (p.material->glowSize > 0.0f ? ":glow" : "");
  if (!warmed_.insert(key).second) return false;
  // Its maps are left empty: the plain stand-ins are made to be read as the maps are.
  p.map = p.night = p.clouds = p.normal = p.ringMap = MapRef{};
  buildProgram(p, lights);
  Lights l;
  // The camera stands at z = -3 looking along +z and the lights come from -z, so the side it sees
  // is the lit one.
  for (int i = 0; i < lights; ++i) l.add(glm::vec4(0.0f, 0.0f, -1.0f, 0.0f), glm::vec3(1.0f));
  const View view = makeView(glm::vec3(0.0f, 0.0f, -3.0f), glm::mat3(1.0f), false, 60.0f, 1.0f,
                             0.3f, 100.0f, 1, 1);
  std::vector<DrawItem> items(1);
  items[0].parts = &p;
  items[0].depth = 3.0f;
  items[0].pixels = 1.0f;
  glViewport(0, 0, 1, 1);
  draw(view, l, items, 0.0f, false);
  return true;
}

// Does for the backdrop and star programs what warm does for models, and leaves the viewport at 1
// x 1 as well.
void SceneRenderer::warmBackdrop() {
  glViewport(0, 0, 1, 1);
  drawBackdrop(makeView(glm::vec3(0.0f), glm::mat3(1.0f), false, 60.0f, 1.0f, 0.3f, 100.0f, 1, 1));
}

// Asks for wider maps when a body has grown on the screen. The new width is stored before the
// request, so later frames at that size return at once. A body prepared at 100 pixels holds 512;
// at 300 it wants 1200 and asks for 2048. The key does not contain the width, so the references
// stay as they are. Ring maps are left out, being whole already.
void SceneRenderer::widen(const ModelParts& p, float pixels) {
  const int width = mapWidthFor(pixels);
  if (width <= p.mapWidth) return;
  p.mapWidth = width;
  for (const MapRef* ref : {&p.map, &p.night, &p.clouds, &p.normal}) {
    if (ref->file.empty()) continue;
    bool ready = false;
    (void)textures_.fileSoon(ref->file, ref->kind, width, ready);
  }
}

namespace {

bool drawsMaps(const ModelParts& p) {
  return p.kind != ModelParts::Kind::Shell && p.kind != ModelParts::Kind::Belt &&
         p.kind != ModelParts::Kind::Ring;
}

bool drawsRing(const ModelParts& p) {
  return p.ring || p.kind == ModelParts::Kind::Ring;
}

}  // namespace

bool SceneRenderer::uses(const ModelParts& p, const std::set<std::string, std::less<>>& maps) {
  const Material& m = *p.material;
  if (drawsMaps(p)) {
    for (const std::string* map : {&m.map, &m.night, &m.clouds, &m.normal}) {
      if (!map->empty() && maps.count(*map)) return true;
    }
  }
  return drawsRing(p) && !m.ringMap.empty() && maps.count(m.ringMap) != 0;
}

bool SceneRenderer::mapsCome(const ModelParts& p) {
  const Material& m = *p.material;
  bool come = true;
  // Keeps going after one map is found wanting, so that all of them are requested in one call. A
  // map known to be missing does not hold the answer back, as waiting would not bring it.
  const auto ask = [&](const std::string& map, TextureKind kind, int width) {
    if (map.empty()) return;
    bool ready = false;
    (void)textures_.fileSoon(map, kind, width, ready);
    if (!ready && !textures_.missing(map)) come = false;
  };
  if (drawsMaps(p)) {
    ask(m.map, TextureKind::Color, p.mapWidth);
    ask(m.normal, TextureKind::Data, p.mapWidth);
    ask(m.night, TextureKind::Color, p.mapWidth);
    ask(m.clouds, TextureKind::Color, p.mapWidth);
  }
  if (drawsRing(p)) ask(m.ringMap, TextureKind::Color, 0);
  return come;
}

// True when each reference the model has is in the cache. An empty reference does not count
// against it, since nothing is going to fill it.
bool SceneRenderer::ready(const ModelParts& p) const {
  for (const MapRef* ref : {&p.map, &p.night, &p.clouds, &p.normal, &p.ringMap}) {
    if (*ref && !textures_.peek(ref->key)) return false;
  }
  return true;
}

void SceneRenderer::finish(const ModelParts& p) {
  for (const MapRef* ref : {&p.map, &p.night, &p.clouds, &p.normal, &p.ringMap}) {
    if (!ref->file.empty() && !textures_.peek(ref->key)) {
      (void)textures_.file(ref->file, ref->kind, p.mapWidth);
    }
  }
}

// Falls back on `standIn` both when there is no map and when it is not in the cache yet. The very
// same object is returned in that case, which drawSurface relies on when it compares addresses.
const Texture& SceneRenderer::texture(const MapRef& ref, const Texture& standIn) const {
  if (!ref) return standIn;
  const Texture* t = textures_.peek(ref.key);
  return t ? *t : standIn;
}

// Looks only, and creates nothing. A result means that shape has run for this pair; its maps may
// still be unresolved, as after warm.
const ModelParts* SceneRenderer::prepared(std::string_view mesh, std::string_view material) const {
  const auto byMesh = models_.find(mesh);
  if (byMesh == models_.end()) return nullptr;
  const auto it = byMesh->second.find(material);
  return it == byMesh->second.end() ? nullptr : &it->second;
}

void SceneRenderer::keepTextures(std::string_view mesh, std::string_view material) {
  // A map held wider than a hidden model asks for (from a scene where the body was large) goes:
  // it is decoded again at the width the body takes when it is shown.
  const int hidden = mapWidthFor(0.0f);
  const auto keep = [&](const std::string& key) {
    // Only textures without a source width, or no wider than that, are looked up with find. The
    // call's result is dropped; it is made for its effect on the cache.
    if (const Texture* t = textures_.peek(key); t && (t->sourceWidth == 0 || t->width <= hidden)) {
      (void)textures_.find(key);
    }
  };
  if (const ModelParts* p = prepared(mesh, material)) {
    for (const MapRef* ref : {&p->map, &p->night, &p->clouds, &p->normal}) {
      if (*ref) keep(ref->key);
    }
    // A ring's map is always whole.
    if (p->ringMap) (void)textures_.find(p->ringMap.key);
  }
  if (const Material* m = materials_.find(material)) {
    for (const std::string* map : {&m->map, &m->night, &m->clouds}) {
      if (!map->empty()) keep(TextureCache::mapKey(*map, TextureKind::Color));
    }
    if (!m->ringMap.empty()) {
      (void)textures_.find(TextureCache::mapKey(m->ringMap, TextureKind::Color));
    }
    if (!m->normal.empty()) keep(TextureCache::mapKey(m->normal, TextureKind::Data));
  }
}

// Gives the parts ready to draw, resolving their maps only when needed: in a new preparation, when
// a wider map is wanted, or when none was ever resolved. Several models may share one entry, and
// the largest decides: with one at 100 pixels and one at 300, the width goes from 512 to 2048, and
// a later small one changes nothing.
const ModelParts& SceneRenderer::prepare(std::string_view meshName, std::string_view materialName,
                                         std::uint64_t preparation, float pixels, bool wait) {
  const int width = mapWidthFor(pixels);
  ModelParts& p = shape(meshName, materialName);
  if (p.preparedIn != preparation || width > p.mapWidth || p.mapWidth == 0) {
    // The old width counts only within the same preparation. A new one starts from what this scene
    // needs, so maps can become narrower again.
    resolveTextures(p, std::max(width, p.preparedIn == preparation ? p.mapWidth : 0), wait);
    p.preparedIn = preparation;
  }
  return p;
}

// Builds the geometry for a pair of names once and keeps it. An unknown material is cached too,
// with the fallback material, so the warning below comes with the first call only.
ModelParts& SceneRenderer::shape(std::string_view meshName, std::string_view materialName) {
  auto& byMaterial = models_[std::string(meshName)];
  if (auto found = byMaterial.find(materialName); found != byMaterial.end()) return found->second;
  ModelParts p;
  const Material* material = materials_.find(materialName);
  if (!material) {
    warn_("materials.json: no material \"" + std::string(materialName) + "\"; drawing it grey");
    material = &materials_.fallback();
  }
  p.material = material;
  const Material& m = *material;
  const auto spheres = [&] {
    // Level 0 is the finest, and levelFor picks an index into this list. The key holds only the
    // column count, so all plain spheres share these five meshes.
    static constexpr int kColumns[ModelParts::kLevels] = {96, 64, 48, 32, 16};
    for (int i = 0; i < ModelParts::kLevels; ++i) {
      const int c = kColumns[i];
      p.surface[static_cast<std::size_t>(i)] =
          &mesh("sphere:" + std::to_string(c), [c] { return sphere(c, c / 2); });
    }
  };
  const auto ringMesh = [&](float inner, float outer) {
    return &mesh("ring:" + number(inner) + ":" + number(outer),
                 [inner, outer] { return ring(inner, outer, 160); });
  };
  const auto lumpy = [&] {
    LumpyShape shape;
    shape.seed = hashName(m.name.c_str());
    shape.lumpiness = m.lumpiness;
    shape.stretch = m.stretch;
    shape.lobes = m.lobes;
    shape.craters = m.craters;
    static constexpr int kColumns[ModelParts::kLevels] = {96, 64, 48, 32, 20};
    for (int i = 0; i < ModelParts::kLevels; ++i) {
      const int c = kColumns[i];
      // The key includes the material's name, as each material has its own lumps. All five levels
      // are built from one LumpyShape and differ only in columns.
      p.surface[static_cast<std::size_t>(i)] =
          &mesh("lumpy:" + m.name + ":" + std::to_string(c),
                [shape, c] { return lumpySphere(c, c / 2, shape); });
    }
    // The longest axis with room for the lumps on top: an unstretched body is bounded by 1.3 body
    // radii.
    p.bound = kBodyRadius * std::max({m.stretch.x, m.stretch.y, m.stretch.z}) * 1.3f;
  };
  const auto particles = [&](float flatten) {
    CloudShape s;
    s.seed = hashName(m.name.c_str());
    // A material that gives no particle count gets 2000.
    s.count = m.particles > 0 ? m.particles : 2000;
    s.inner = m.particleInner;
    s.outer = m.particleOuter;
    s.flatten = flatten;
    s.size = m.particleSize;
    s.color = m.color;
    s.brightness = m.particleBrightness;
    s.surfaceBias = m.particleSurface;
    p.points = &pointMesh("cloud:" + m.name, [s] { return cloud(s); });
    p.bound = kBodyRadius * s.outer;
  };

  if (meshName == "sphere" || meshName == "ringed-sphere") {
    p.kind = ModelParts::Kind::Sphere;
    spheres();
    if (meshName == "ringed-sphere") {
      // Without an outer radius beyond the inner one there is nothing to draw between them, so the
      // body stays a plain sphere and a warning is given.
      if (m.ringOuter > m.ringInner) {
        p.ringed = true;
        p.ring = ringMesh(m.ringInner, m.ringOuter);
        p.bound = kBodyRadius * m.ringOuter;
      } else {
        warn_("materials.json: \"" + m.name + "\" has no ring for a ringed sphere");
      }
    }
  } else if (meshName == "ring" || meshName == "orbit") {
    // The same mesh name gives a belt of points if the material has particles and a flat textured
    // ring if not. A flatten value of 1 or more would leave no disc, so 0.08 replaces it for a
    // belt.
    if (m.particles > 0) {
      p.kind = ModelParts::Kind::Belt;
      particles(m.particleFlatten < 1.0f ? m.particleFlatten : 0.08f);
    } else {
      p.kind = ModelParts::Kind::Ring;
      // Radii are in body radii. A material without a usable pair gets a ring from 0.6 to 1.0.
      const float inner = m.ringOuter > m.ringInner ? m.ringInner : 0.6f;
      const float outer = m.ringOuter > m.ringInner ? m.ringOuter : 1.0f;
      p.ring = ringMesh(inner, outer);
      p.bound = kBodyRadius * outer;
    }
  } else if (meshName == "cutaway-sphere") {
    p.kind = ModelParts::Kind::Cutaway;
    static constexpr int kColumns[ModelParts::kLevels] = {96, 64, 48, 32, 16};
    for (int i = 0; i < ModelParts::kLevels; ++i) {
      const int c = kColumns[i];
      p.surface[static_cast<std::size_t>(i)] = &mesh("cutaway-shell:" + std::to_string(c), [c] {
        return cutawaySphere(c, c / 2, 45.0f).shell;
      });
    }
    // Only the cut faces are kept from this call, so coarse counts do. The 45 must match the
    // shells above, or the faces would not fit the opening.
    p.cut = &mesh("cutaway-cut", [] { return cutawaySphere(4, 2, 45.0f).cut; });
  } else if (meshName == "asteroid") {
    p.kind = ModelParts::Kind::Lumpy;
    lumpy();
  } else if (meshName == "comet") {
    p.kind = ModelParts::Kind::Comet;
    lumpy();
    TailShape t;
    t.seed = hashName(m.name.c_str());
    t.length = m.tailLength > 0.0f ? m.tailLength : 8.0f;
    p.points = &pointMesh("tail:" + m.name, [t] { return tail(t); });
    // Replaces the bound lumpy() set, since the tail reaches much farther: the default length of 8
    // gives 9 body radii.
    p.bound = kBodyRadius * (t.length + 1.0f);
  } else if (meshName == "shell") {
    p.kind = ModelParts::Kind::Shell;
    particles(m.particleFlatten);
  } else {
    // Indexing adds the name with false on first sight, so each unknown mesh name is reported
    // once.
    if (!warnedMeshes_[std::string(meshName)]) {
      warnedMeshes_[std::string(meshName)] = true;
      warn_("no mesh \"" + std::string(meshName) + "\"; drawing a sphere");
    }
    p.kind = ModelParts::Kind::Sphere;
    spheres();
  }
  // Its textures come with its first preparation.
  p.preparedIn = ~std::uint64_t{0};
  return byMaterial.emplace(std::string(materialName), std::move(p)).first->second;
}

// Software rasterisers pay for every triangle, and more for the blocks of pixels two small
// ones share: as few as keep the outline within half a pixel of the circle (n columns miss it
// by radius x (1 - cos(pi / n)) at most).
int SceneRenderer::levelFor(float pixels) {
  // The limits are exclusive: exactly 420 gives level 1, a sphere of 64 columns, and 40 or less
  // gives level 4, with 16 columns for a sphere and 20 for a lumpy body.
  if (pixels > 420.0f) return 0;
  if (pixels > 230.0f) return 1;
  if (pixels > 160.0f) return 2;
  if (pixels > 40.0f) return 3;
  return 4;
}

// The program must be in use already, as glUniform writes to the current one. A uniform it lacks
// has location -1 and is skipped.
void SceneRenderer::setView(const Program& p, const View& view) const {
  glUniformMatrix4fv(p.u(U::viewProj), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(p.u(U::cameraPos), 1, glm::value_ptr(view.position));
  // In a parallel view the direction to the viewer is the same everywhere, which w = 1 marks. With
  // w = 0 it differs from point to point and depends on cameraPos.
  const glm::vec4 toCamera(-view.forward, view.orthographic ? 1.0f : 0.0f);
  glUniform4fv(p.u(U::viewDir), 1, glm::value_ptr(toCamera));
  glUniform1f(p.u(U::dim), view.dim);
}

// Sends the full arrays whatever the program's size: GL ignores elements past the end of a uniform
// array, so a two-light program takes the first two. The count sent is at least 1, even in a scene
// without lights.
void SceneRenderer::setLights(const Program& p, const Lights& lights) const {
  glUniform4fv(p.u(U::lightPos), Lights::kMax, glm::value_ptr(lights.position[0]));
  glUniform3fv(p.u(U::lightColor), Lights::kMax, glm::value_ptr(lights.color[0]));
  glUniform3fv(p.u(U::ambient), 1, glm::value_ptr(lights.ambient));
  glUniform1i(p.u(U::lightCount), std::clamp(lights.count, 1, Lights::kMax));
}

// With `behind` the backdrop is tested against the depth of what is already drawn; otherwise it
// paints over everything. Depth is never written. Depth test, depth mask and culling are left as
// set here, so whoever draws next must set its own, as draw does.
void SceneRenderer::drawBackdrop(const View& view, bool behind) {
  if (behind) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  backdrop_->use();
  glUniform2f(backdrop_->u(U::origin), view.origin.x, view.origin.y);
  // #070B1A above, #141B3A below: already sRGB, as the framebuffer holds.
  const float k = view.dim;
  glUniform3f(backdrop_->u(U::top), k * 7.0f / 255.0f, k * 11.0f / 255.0f, k * 26.0f / 255.0f);
  glUniform3f(backdrop_->u(U::bottom), k * 20.0f / 255.0f, k * 27.0f / 255.0f, k * 58.0f / 255.0f);
  glBindVertexArray(emptyArray_.id());
  // The hole is a rectangle of x, y, width and height from the bottom left, which this pass may
  // leave unpainted. An empty one, or drawing behind the bodies, means the full screen.
  const glm::ivec4 h = view.hole;
  if (h.z <= 0 || h.w <= 0 || behind) {
    glDrawArrays(GL_TRIANGLES, 0, 12);
  } else {
    // Round the hole, in the bands above, below and beside it: a software rasteriser shades
    // nothing outside the scissor.
    const int w = view.width, t = h.y + h.w, r = h.x + h.z;
    // In an 800 x 600 view with the hole {200, 100, 400, 300}, t is 400 and r is 600: the bands
    // are 800 x 200 above, 800 x 100 below and 200 x 300 on each side.
    const glm::ivec4 bands[] = {
        {0, t, w, view.height - t}, {0, 0, w, h.y}, {0, h.y, h.x, h.w}, {r, h.y, w - r, h.w}};
    glEnable(GL_SCISSOR_TEST);
    for (const glm::ivec4& b : bands) {
      // A hole that touches or crosses an edge leaves a band with no size there, and glScissor
      // rejects a negative one.
      if (b.z <= 0 || b.w <= 0) continue;
      glScissor(b.x, b.y, b.z, b.w);
      glDrawArrays(GL_TRIANGLES, 0, 12);
    }
    glDisable(GL_SCISSOR_TEST);
  }

  // The stars: directions turned with the camera only, through a fixed field of view so that
  // a zoom does not spread them.
  const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
  const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  const glm::mat4 turn = flip * glm::mat4(glm::transpose(view.rotation));
  const glm::mat4 sky = glm::perspective(glm::radians(70.0f), aspect, 0.1f, 10.0f) * turn;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  points_->use();
  glUniformMatrix4fv(points_->u(U::viewProj), 1, GL_FALSE, glm::value_ptr(sky));
  glUniform1f(points_->u(U::infinite), 1.0f);
  glUniform1f(points_->u(U::scale), 0.0f);
  // For the stars this uniform carries a size factor instead: the shorter side over 720, at least
  // 0.5. A side of 1080 gives 1.5, and one of 320 gives 0.5.
  glUniform1f(points_->u(U::pixelsPerUnit),
              std::max(static_cast<float>(std::min(view.width, view.height)) / 720.0f, 0.5f));
  glUniform1f(points_->u(U::orthographic), 1.0f);
  glUniform2f(points_->u(U::pointRange), pointRange_[0], pointRange_[1]);
  glUniform4f(points_->u(U::tint), k, k, k, 1.0f);
  glBindVertexArray(stars_->vertexArray.id());
  glDrawArrays(GL_POINTS, 0, stars_->count);
  glUniform1f(points_->u(U::infinite), 0.0f);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Draws everything in two passes over one sorted list: solid bodies with depth writes, then
// blended parts without. All state each pass needs is set here, so nothing depends on what the
// backdrop or the interface left. Each item's `parts` must stay valid throughout the call.
void SceneRenderer::draw(const View& view, const Lights& lights, std::vector<DrawItem>& items,
                         float time, bool backdrop) {
  // The backdrop first, over every pixel: a software rasteriser fills a screen it need not
  // depth-test faster than it tests the pixels the bodies left; the bodies then paint over it.
  if (backdrop) drawBackdrop(view, false);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  // Solid bodies nearest first, so the depth test spares the shading of what they hide.
  order_.clear();
  // Pointers are sorted, so the items stay where they are. They go stale once `items` does, which
  // is why the list is rebuilt on every call.
  for (DrawItem& item : items) order_.push_back(&item);
  std::sort(order_.begin(), order_.end(),
            [](const DrawItem* a, const DrawItem* b) { return a->depth < b->depth; });
  for (const DrawItem* item : order_) {
    switch (item->parts->kind) {
      case ModelParts::Kind::Sphere:
      case ModelParts::Kind::Lumpy:
      case ModelParts::Kind::Comet:
        drawSurface(view, lights, *item, time);
        break;
      case ModelParts::Kind::Cutaway:
        drawSurface(view, lights, *item, time);
        drawCut(view, lights, *item);
        break;
      // Rings, belts and shells have no solid surface; they wait for the second pass.
      default:
        break;
    }
  }
  // Then what light passes through, farthest first: glows, rings, clouds of points.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Depth is still tested, so solid bodies hide what lies behind them, but blended parts do not
  // write it and cannot cut each other out. Within one item the glow comes first, then the ring,
  // then the points.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const DrawItem& item = **it;
    const ModelParts& parts = *item.parts;
    if (parts.material->glowSize > 0.0f) drawGlow(view, item);
    if (parts.ring) drawRing(view, lights, item);
    if (parts.points) drawPoints(view, lights, item);
  }
  // Has to be on again by the end, since glClear leaves the depth buffer untouched while depth
  // writes are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

namespace {
// Needed because back faces are culled: a scale of (-1, 1, 1) has determinant -1, and without the
// switch the body would show its inside. The setting persists, so each solid draw makes it anew.
void frontFace(const DrawItem& item) {
  // A mirrored model turns its triangles round.
  glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CW : GL_CCW);
}
}  // namespace

// Draws the body itself, at a level of detail fitting its size on the screen. The features set by
// resolveTextures choose the program through lit and are also sent as a uniform, for the layers
// that have no variant of their own.
void SceneRenderer::drawSurface(const View& view, const Lights& lights, const DrawItem& item,
                                float time) {
  const ModelParts& p = *item.parts;
  const Material& m = *p.material;
  const Program& s = lit(Lit::Body, p.features, lights.count);
  s.use();
  setView(s, view);
  setLights(s, lights);
  frontFace(item);
  glUniformMatrix4fv(s.u(U::model), 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix3fv(s.u(U::normalMatrix), 1, GL_FALSE, glm::value_ptr(item.normal));
  using Plain = TextureCache::Plain;
  const Texture& white = textures_.plain(Plain::White);
  const Texture& map = texture(p.map, white);
  // Each missing map gets a neutral texture of its own: black for no night lights, clear for no
  // clouds, flat for no relief. All five units are bound every time, so a body never samples the
  // maps of the one drawn before it.
  const GLuint night = texture(p.night, textures_.plain(Plain::Black)).gl.id();
  const GLuint clouds = texture(p.clouds, textures_.plain(Plain::Clear)).gl.id();
  const GLuint relief = texture(p.normal, textures_.plain(Plain::Flat)).gl.id();
  const GLuint ringMap = texture(p.ringMap, textures_.white()).gl.id();
  // Compares addresses, as texture() hands back `white` itself when the map is absent or still on
  // its way. Until it arrives the body shows its base colour.
  const bool hasMap = &map != &white;
  bindTexture(0, map.gl.id());
  bindTexture(1, night);
  bindTexture(2, clouds);
  bindTexture(3, relief);
  bindTexture(4, ringMap);
  // A map carries its own colours; without one the base colour is the surface.
  const glm::vec3 tint = hasMap ? glm::vec3(1.0f) : m.color;
  glUniform3fv(s.u(U::tint), 1, glm::value_ptr(tint));
  glUniform1i(s.u(U::features), static_cast<GLint>(p.features));
  glUniform1f(s.u(U::glint), m.specular);
  // The clouds drift by a fraction of the map's width and wrap at a whole turn: time 100 gives
  // 0.15, and the shift returns to 0 after about 667.
  glUniform2f(s.u(U::cloudShift), std::fmod(time * 0.0015f, 1.0f), 0.0f);
  glUniform4f(s.u(U::emissive), m.emissive, m.limbDarkening, 0.0f, 0.0f);
  glUniform4f(s.u(U::atmosphere), m.atmosphereColor.r, m.atmosphereColor.g, m.atmosphereColor.b,
              m.atmosphere);
  if (p.ringed) {
    // The ring lies across the model's y axis. That column also carries the scale, hence the
    // normalizing; the radii are brought from body radii to world units separately.
    const glm::vec3 normal = glm::normalize(glm::vec3(item.model[1]));
    glUniform4f(s.u(U::ring), m.ringInner * kBodyRadius * item.scale,
                m.ringOuter * kBodyRadius * item.scale, 0.0f, 0.0f);
    glUniform3fv(s.u(U::ringCenter), 1, glm::value_ptr(item.center));
    glUniform3fv(s.u(U::ringNormal), 1, glm::value_ptr(normal));
  }
  // A body with a single mesh has no second entry and always uses the first.
  const int level = p.surface[1] ? levelFor(item.pixels) : 0;
  const GpuMesh* mesh = p.surface[static_cast<std::size_t>(level)];
  glBindVertexArray(mesh->vertexArray.id());
  glDrawElements(GL_TRIANGLES, mesh->count, GL_UNSIGNED_SHORT, nullptr);
}

// Draws the flat faces inside a cut-away body, coloured by the material's layers. It follows
// drawSurface, which draws the shell, and takes the same transforms so that the two meet.
void SceneRenderer::drawCut(const View& view, const Lights& lights, const DrawItem& item) {
  const ModelParts& p = *item.parts;
  const Material& m = *p.material;
  const Program& s = lit(Lit::Cut, 0, lights.count);
  s.use();
  setView(s, view);
  setLights(s, lights);
  frontFace(item);
  glUniformMatrix4fv(s.u(U::model), 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix3fv(s.u(U::normalMatrix), 1, GL_FALSE, glm::value_ptr(item.normal));
  float radius[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  glm::vec3 color[8];
  // The arrays sent have eight places, so layers past the eighth are dropped. Places without a
  // layer keep radius 1.
  int count = std::min<int>(static_cast<int>(m.layers.size()), 8);
  for (int i = 0; i < count; ++i) {
    radius[i] = m.layers[static_cast<std::size_t>(i)].radius;
    color[i] = m.layers[static_cast<std::size_t>(i)].color;
  }
  if (count == 0) {
    // A material without layers shows one solid inside of its own colour.
    count = 1;
    // Its radius is still the initial 1, so this one colour fills the whole cut.
    color[0] = m.color;
  }
  glUniform1i(s.u(U::layerCount), count);
  glUniform1fv(s.u(U::layerRadius), 8, radius);
  glUniform3fv(s.u(U::layerColor), 8, glm::value_ptr(color[0]));
  glUniform1f(s.u(U::hollow), m.hollow);
  glUniform1f(s.u(U::glowing), m.emissive > 0.0f ? 1.0f : 0.0f);
  glBindVertexArray(p.cut->vertexArray.id());
  glDrawElements(GL_TRIANGLES, p.cut->count, GL_UNSIGNED_SHORT, nullptr);
}

void SceneRenderer::drawRing(const View& view, const Lights& lights, const DrawItem& item) {
  const ModelParts& p = *item.parts;
  const Program& s = lit(Lit::Ring, 0, lights.count);
  // A ring is seen from both sides, so culling is off for this draw and back on at the end for the
  // parts that follow.
  glDisable(GL_CULL_FACE);
  // The colour is taken as already multiplied by its alpha; only the background is weighted here.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  s.use();
  setView(s, view);
  setLights(s, lights);
  glUniformMatrix4fv(s.u(U::model), 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix3fv(s.u(U::normalMatrix), 1, GL_FALSE, glm::value_ptr(item.normal));
  bindTexture(4, texture(p.ringMap, textures_.white()).gl.id());
  glUniform3f(s.u(U::tint), 1.0f, 1.0f, 1.0f);
  glUniform1f(s.u(U::opacity), 1.0f);
  if (p.ringed) {
    // The body's centre and radius in world units, for a ring that surrounds one. A ring alone
    // gets radius 0, a sphere of no size.
    glUniform4f(s.u(U::planet), item.center.x, item.center.y, item.center.z,
                kBodyRadius * item.scale);
  } else {
    glUniform4f(s.u(U::planet), 0.0f, 0.0f, 0.0f, 0.0f);
  }
  glBindVertexArray(p.ring->vertexArray.id());
  glDrawElements(GL_TRIANGLES, p.ring->count, GL_UNSIGNED_SHORT, nullptr);
  glEnable(GL_CULL_FACE);
}

// Draws belts, shells and comet tails as points whose light adds up, so their order among
// themselves does not matter. The program is shared with the stars, so every uniform the backdrop
// set is set again here.
void SceneRenderer::drawPoints(const View& view, const Lights& lights, const DrawItem& item) {
  const ModelParts& p = *item.parts;
  const Program& s = *points_;
  glBlendFunc(GL_ONE, GL_ONE);
  s.use();
  glUniformMatrix4fv(s.u(U::viewProj), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glm::mat4 model = item.model;
  if (p.kind == ModelParts::Kind::Comet) {
    // The tail points away from the Sun: from the nearest point light, or along the light's
    // own direction of travel.
    glm::vec3 away = -view.forward;
    if (lights.count > 0) {
      const glm::vec4 l = lights.position[0];
      // w tells the two kinds of light apart. A light at the origin and a comet at (10, 0, 0) give
      // a tail along +x; for a directional light the vector points to its source and is reversed.
      away = l.w > 0.5f ? item.center - glm::vec3(l) : -glm::vec3(l);
    }
    // A comet right on top of the light has no direction away from it, and normalizing a zero
    // vector would give NaN.
    if (glm::length(away) < 1e-6f) away = glm::vec3(1.0f, 0.0f, 0.0f);
    away = glm::normalize(away);
    // The cross product below needs a vector not parallel to `away`, so the x axis takes over when
    // the tail runs almost straight up or down.
    const glm::vec3 helper =
        std::abs(away.y) < 0.95f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 x = glm::normalize(glm::cross(helper, away));
    const glm::vec3 y = glm::cross(away, x);
    // The tail's mesh runs along its own z axis, which becomes `away`. The object's own rotation
    // is left out, so turning the comet does not swing its tail.
    model = glm::mat4(glm::vec4(x * item.scale, 0.0f), glm::vec4(y * item.scale, 0.0f),
                      glm::vec4(away * item.scale, 0.0f), glm::vec4(item.center, 1.0f));
  }
  glUniformMatrix4fv(s.u(U::model), 1, GL_FALSE, glm::value_ptr(model));
  glUniform1f(s.u(U::infinite), 0.0f);
  glUniform1f(s.u(U::scale), item.scale);
  glUniform1f(s.u(U::pixelsPerUnit), view.pixelsPerUnit);
  glUniform1f(s.u(U::orthographic), view.orthographic ? 1.0f : 0.0f);
  glUniform2f(s.u(U::pointRange), pointRange_[0], pointRange_[1]);
  glUniform4f(s.u(U::tint), view.dim, view.dim, view.dim, 1.0f);
  glBindVertexArray(p.points->vertexArray.id());
  glDrawArrays(GL_POINTS, 0, p.points->count);
}

// Draws a halo as a ring facing the viewer, added to what is behind it. The rest works out how
// large the body's outline looks, how far back the ring must stand and where its hole ends.
void SceneRenderer::drawGlow(const View& view, const DrawItem& item) {
  const Material& m = *item.parts->material;
  const Program& s = *glow_;
  glBlendFunc(GL_ONE, GL_ONE);
  glDisable(GL_CULL_FACE);
  s.use();
  glUniformMatrix4fv(s.u(U::viewProj), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform1f(s.u(U::dim), view.dim);
  // The square faces the viewer along the line to the body's centre, where the body's outline
  // lies, so that the glow begins at the limb wherever the body stands on the screen.
  glm::vec3 toward = view.forward;
  const float body = kBodyRadius * item.scale;
  float outline = body, distance = 0.0f;
  if (!view.orthographic) {
    const glm::vec3 line = item.center - view.position;
    distance = glm::length(line);
    // Seen up close, a sphere's outline is wider than its radius: in the plane of its centre it
    // measures r x d / sqrt(d² - r²). With r = 3 and d = 5 that is 15 / 4 = 3.75. At or inside the
    // surface the root would fail, so the plain radius and the view's forward axis stay.
    if (distance > body * 1.01f) {
      toward = line / distance;
      outline = body * distance / std::sqrt(distance * distance - body * body);
    }
  }
  // A cut-away or lumpy body shows no round disc to cut a hole by, and its cut faces lie behind
  // its centre: the square goes behind the whole body, as large on the screen as at the centre,
  // so that the body hides every part of it that it covers.
  const bool round = item.parts->kind == ModelParts::Kind::Sphere;
  glm::vec3 center = item.center;
  float depthScale = 1.0f;
  if (!round) {
    center += toward * body;
    // Moving the ring back makes it look smaller, so it is enlarged in proportion: from distance 5
    // with a body radius of 3 it goes to 8, a factor of 1.6. A parallel view needs no correction.
    if (!view.orthographic && distance > body * 1.01f) depthScale = (distance + body) / distance;
  }
  glUniform3fv(s.u(U::center), 1, glm::value_ptr(center));
  // When the body lies almost along the camera's up axis, the cross product would vanish; the
  // right axis is used then.
  const glm::vec3 helper = std::abs(glm::dot(toward, view.up)) < 0.99f ? view.up : view.right;
  const glm::vec3 right = glm::normalize(glm::cross(helper, toward));
  const glm::vec3 up = glm::cross(toward, right);
  glUniform3fv(s.u(U::right), 1, glm::value_ptr(right));
  glUniform3fv(s.u(U::up), 1, glm::value_ptr(up));
  // The glow reaches at least 5 percent past the outline, so `inner` stays below 1. A glowSize of
  // 2 gives an inner of 0.5 and, for a round body, a hole of about 0.476.
  const float size = outline * std::max(m.glowSize, 1.05f);
  glUniform1f(s.u(U::size), size * depthScale);
  glUniform1f(s.u(U::inner), outline / size);
  // The hole: within the disc of a whole round body, less what its coarsest mesh cuts off the
  // circle, and the ring's inner polygon within that; none for a lumpy or a cut-away one, whose
  // disc shows what lies behind it.
  glUniform1f(s.u(U::hole), round ? 0.96f * std::cos(kPi / kGlowSides) * outline / size : 0.0f);
  const glm::vec3 color = m.glowColor * m.glowIntensity;
  glUniform3fv(s.u(U::color), 1, glm::value_ptr(color));
  glBindVertexArray(glowQuad_->vertexArray.id());
  glDrawElements(GL_TRIANGLES, glowQuad_->count, GL_UNSIGNED_SHORT, nullptr);
  glEnable(GL_CULL_FACE);
}

}  // namespace render
