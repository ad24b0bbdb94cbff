#pragma once

// The 3D half of the renderer: the backdrop, the generated meshes with their materials, and
// the passes that draw a list of models through one view under a few lights. The scene of a
// World and the stills of the pictures both draw through it.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "render/gl_objects.hpp"
#include "render/material.hpp"
#include "render/mesh.hpp"
#include "render/textures.hpp"

namespace render {

struct GpuMesh {
  GlObject vertexArray, vertices, indices;
  GLsizei count = 0;
  bool points = false;
};

// A texture a model draws with, looked up in the texture cache by key each time it is drawn:
// a map still being decoded is drawn as a plain stand-in until it comes.
struct MapRef {
  std::string key;   // "" for none
  std::string file;  // the map's name in the maps folder, for a wider decode; "" when made here
  TextureKind kind = TextureKind::Color;
  explicit operator bool() const { return !key.empty(); }
};

// What a model of the content (a mesh name with a material) is drawn with.
struct ModelParts {
  enum class Kind { Sphere, Lumpy, Ring, Belt, Shell, Cutaway, Comet };
  Kind kind = Kind::Sphere;
  const Material* material = nullptr;
  bool ringed = false;  // a sphere with its ring
  static constexpr int kLevels = 5;
  std::array<const GpuMesh*, kLevels> surface{};  // levels of detail, finest first
  const GpuMesh* cut = nullptr;
  const GpuMesh* ring = nullptr;
  const GpuMesh* points = nullptr;
  MapRef map, night, clouds, normal, ringMap;
  mutable int mapWidth = 0;   // how wide its maps were asked for
  unsigned features = 0;      // the layers its surface is drawn with (kNight ...)
  float bound = kBodyRadius;  // bounding radius in the model's units
  std::uint64_t preparedIn = 0;
};

// One camera's view of the world, in the engine's left-handed frame; `view` already turns it
// into GL's right-handed eye space (z flipped).
struct View {
  glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  glm::vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f}, right{1.0f, 0.0f, 0.0f}, up{0, 1, 0};
  glm::mat3 rotation{1.0f};  // the camera's world rotation
  bool orthographic = false;
  float pixelsPerUnit = 1.0f;  // perspective: at unit depth; orthographic: everywhere
  float nearClip = 0.3f;
  int width = 1, height = 1;
  glm::vec2 origin{0.0f};  // the viewport's corner within the picture, when drawn in tiles
  // What the interface's veils over the whole screen leave of the scene (a reading panel's, a
  // modal card's): drawn darker at once rather than covered by a translucent quad after.
  float dim = 1.0f;
  // A rectangle of the screen (x, y, width, height in pixels) that an opaque panel covers: the
  // backdrop's gradient is not worked out under it. Empty: none.
  glm::ivec4 hole{0};
};
// Builds the view of a camera placed at `position` turned by `rotation`, as camera.hpp projects.
View makeView(glm::vec3 position, const glm::mat3& rotation, bool orthographic, float fovDegrees,
              float halfHeight, float nearClip, float farClip, int width, int height);

struct Lights {
  static constexpr int kMax = 4;
  int count = 0;
  std::array<glm::vec4, kMax> position{};  // w 0: direction towards the light; 1: a place
  std::array<glm::vec3, kMax> color{};
  glm::vec3 ambient{0.022f, 0.024f, 0.032f};
  void add(glm::vec4 where, glm::vec3 c) {
    if (count < kMax) {
      position[static_cast<std::size_t>(count)] = where;
      color[static_cast<std::size_t>(count)] = c;
      ++count;
    }
  }
};

struct DrawItem {
  const ModelParts* parts = nullptr;
  glm::mat4 model{1.0f};
  glm::mat3 normal{1.0f};
  glm::vec3 center{0.0f};
  float scale = 1.0f;   // world units of one model unit, along the model's x axis
  float radius = 0.5f;  // the bound in world units
  float depth = 0.0f;   // in front of the camera
  float pixels = 0.0f;  // radius on screen
};

class SceneRenderer {
 public:
  SceneRenderer(const MaterialTable& materials, TextureCache& textures, Warn warn);
  ~SceneRenderer();
  bool init(bool gles, std::string& error);
  struct Program;  // a built program and its uniforms

  // The parts of one model, made when first asked for and kept; the textures are asked for
  // again in each preparation, so that the ones it uses stay, at the width a body of `pixels`
  // (its radius on the screen) needs. With `wait` false, maps still to be decoded are asked for
  // and drawn as stand-ins until they come.
  const ModelParts& prepare(std::string_view mesh, std::string_view material,
                            std::uint64_t preparation, float pixels = 0.0f, bool wait = true);
  // The parts' meshes and material, their textures as they are (none before a preparation):
  // what a model's shape and size take.
  ModelParts& shape(std::string_view mesh, std::string_view material);
  // Whether every map of the parts has come (perhaps narrower than last asked for).
  bool ready(const ModelParts& parts) const;
  // Waits for the maps of the parts still on their way.
  void finish(const ModelParts& parts);
  // Asks for wider maps of the parts when a body of `pixels` needs them, without waiting.
  void widen(const ModelParts& parts, float pixels);
  // Whether the parts' material draws with one of these maps.
  static bool uses(const ModelParts& parts, const std::set<std::string, std::less<>>& maps);
  // Asks for the parts' maps again at the width they were last asked for, without waiting:
  // true once each has come or is known missing (files arrived after the parts were drawn).
  bool mapsCome(const ModelParts& parts);
  // The parts' textures looked up again, at the width last asked for: a map that has come
  // replaces its stand-in.
  void refresh(ModelParts& parts) { resolveTextures(parts, parts.mapWidth, false); }
  // The width of map a body of radius `pixels` on the screen needs.
  static int mapWidthFor(float pixels);
  // The parts as last prepared, or nullptr.
  const ModelParts* prepared(std::string_view mesh, std::string_view material) const;
  // Marks the textures a model of that mesh and material was last drawn with, and its maps
  // that are held no wider than a hidden model's, as the current preparation's own, without
  // making anything.
  void keepTextures(std::string_view mesh, std::string_view material);

  // Builds the program a body of these parts is drawn with under `lights` lights, so that its
  // first frame does not.
  void buildProgram(const ModelParts& parts, int lights);
  // Builds and draws once, into a viewport of one pixel, the programs a model of that mesh and
  // material takes under `lights` lights, with the textures its maps will have: a software
  // rasteriser makes a shader for each program, state and kind of texture when first drawn,
  // which a scene's first frame then finds made. False when they were warmed already.
  bool warm(std::string_view mesh, std::string_view material, int lights);
  // The same for the backdrop and its stars.
  void warmBackdrop();

  // The deep-space gradient and the stars; with `behind`, only where nothing is drawn yet.
  void drawBackdrop(const View& view, bool behind = false);
  // Draws the items (sorted here, hence not const) through the view, with the backdrop behind
  // them when `backdrop`; `time` drifts the clouds.
  void draw(const View& view, const Lights& lights, std::vector<DrawItem>& items, float time,
            bool backdrop);

  // What a body's surface has, one bit each, as the bodies' program reads them.
  enum Feature : unsigned {
    kNight = 1,
    kClouds = 2,
    kRelief = 4,
    kGlint = 8,
    kAtmosphere = 16,
    kRingShadow = 32,
    kEmissive = 64,
  };
  // The layers that read a map of their own: each set of them is a program of its own.
  static constexpr unsigned kMapped = kNight | kClouds | kRelief | kRingShadow;

  // A world point's radius on screen and the finest mesh it needs.
  static int levelFor(float pixels);
  float pointSizeMax() const { return pointRange_[1]; }

 private:
  const GpuMesh& mesh(const std::string& key, const std::function<MeshData()>& make);
  const GpuMesh& pointMesh(const std::string& key,
                           const std::function<std::vector<PointVertex>()>& make);
  void resolveTextures(ModelParts& parts, int width, bool wait);
  // The features resolveTextures gives the parts, worked out without asking for a texture.
  unsigned expectedFeatures(const ModelParts& parts);
  std::set<std::string, std::less<>> warmed_;
  const Texture& texture(const MapRef& ref, const Texture& standIn) const;
  void setView(const Program& p, const View& view) const;
  void setLights(const Program& p, const Lights& lights) const;
  void drawSurface(const View& view, const Lights& lights, const DrawItem& item, float time);
  void drawCut(const View& view, const Lights& lights, const DrawItem& item);
  void drawRing(const View& view, const Lights& lights, const DrawItem& item);
  void drawPoints(const View& view, const Lights& lights, const DrawItem& item);
  void drawGlow(const View& view, const DrawItem& item);

  const MaterialTable& materials_;
  TextureCache& textures_;
  Warn warn_;
  // The lit programs, by kind (a star's body apart) and number of lights, made when first
  // needed.
  enum class Lit { Body, Ring, Cut };
  const Program& lit(Lit kind, unsigned features, int lights);
  std::map<unsigned, std::unique_ptr<Program>> lit_;
  bool gles_ = false;
  std::unique_ptr<Program> points_, glow_, backdrop_;
  std::map<std::string, GpuMesh, std::less<>> meshes_;
  std::map<std::string, std::map<std::string, ModelParts, std::less<>>, std::less<>> models_;
  std::map<std::string, bool, std::less<>> warnedMeshes_;
  GlObject emptyArray_;
  const GpuMesh* glowQuad_ = nullptr;
  const GpuMesh* stars_ = nullptr;
  float pointRange_[2] = {1.0f, 64.0f};
  std::vector<DrawItem*> order_;  // reused by each pass
};

}  // namespace render
