#pragma once

// The look of every material the content names, read from content/materials.json: colours,
// the maps drawn on the body, rings, atmosphere, emission, interior layers and particle
// clouds. Colours are written in sRGB hex and kept here in linear light, as the shaders work.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace render {

glm::vec3 srgbToLinear(glm::vec3 c);
// "#RRGGBB" or "RRGGBB" into linear light; false when it is not one.
bool parseHexColor(std::string_view text, glm::vec3& linear);

struct Layer {
  std::string name;
  float radius = 1.0f;  // outer edge, as a fraction of the body's radius
  glm::vec3 color{1.0f};
};

struct Material {
  std::string name;
  glm::vec3 color{0.6f};           // the base colour, also where a map is missing
  std::vector<glm::vec3> palette;  // further colours of the procedural stand-in map
  std::string style;               // how the stand-in map is drawn: rocky, banded, earth, ...
  std::string map, night, clouds, normal;  // map names: ${assets}/maps/NAME.(jpg|png)
  float specular = 0.0f;                   // sun glint on water
  float emissive = 0.0f;                   // > 0: the body shines by itself (the Sun), unlit
  float limbDarkening = 0.0f;
  // The glow sprite round an emitting body or a comet's head: its colour and size in body
  // radii; none when size is 0.
  glm::vec3 glowColor{1.0f};
  float glowSize = 0.0f;
  float glowIntensity = 1.0f;
  // Rings, in body radii, with their map (colour and alpha across the ring, inner edge left).
  float ringInner = 0.0f, ringOuter = 0.0f;
  std::string ringMap, ringStyle;
  glm::vec3 ringColor{0.8f};
  // A thin bright rim of air on the limb.
  glm::vec3 atmosphereColor{0.0f};
  float atmosphere = 0.0f;
  // The body's inside, as cut-away layers from the centre outwards; nothing is drawn inside
  // `hollow` (a fraction of the radius), where a smaller model sits.
  std::vector<Layer> layers;
  float hollow = 0.0f;
  // Particle clouds: the shell mesh always, the ring mesh when it is a belt of bodies.
  int particles = 0;
  float particleInner = 0.8f, particleOuter = 1.0f, particleFlatten = 1.0f;
  float particleSize = 0.02f, particleBrightness = 1.0f;
  bool particleSurface = false;
  // Irregular bodies: how lumpy, stretched along x, y, z, and two-lobed.
  float lumpiness = 0.25f;
  glm::vec3 stretch{1.0f};
  float lobes = 0.0f;
  int craters = 12;
  // A comet's tail length in body radii.
  float tailLength = 0.0f;
};

class MaterialTable {
 public:
  // Reads the table; a missing or faulty file leaves it empty with `error` saying why
  // ("FILE: PLACE: WHAT"). A faulty record is skipped and reported in `error`, the rest kept.
  bool load(const std::filesystem::path& file, std::string& error);
  bool loadText(std::string_view json, const std::string& file, std::string& error);

  // The material of that name, or nullptr.
  const Material* find(std::string_view name) const;
  // A neutral grey for names the table lacks.
  const Material& fallback() const { return fallback_; }
  std::size_t size() const { return materials_.size(); }
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Material, std::less<>> materials_;
  Material fallback_;
};

}  // namespace render
