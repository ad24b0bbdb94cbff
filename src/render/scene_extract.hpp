#pragma once

// What a scene draws, taken from the world in one place: its camera, its lights, its models and
// the pictures it shows or may show. The renderer's GL parts work from this alone, so that none
// of them walks the world's objects or reads a behaviour.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace render {

struct ExtractCamera {
  glm::vec3 position{0.0f};
  glm::mat3 rotation{1.0f};
  bool orthographic = false;
  float fovDegrees = 60.0f, halfHeight = 5.0f, nearClip = 0.3f, farClip = 1000.0f;
};

struct ExtractModel {
  // Into the world's own model: an extract lives no longer than the frame or load it is taken
  // for.
  std::string_view mesh, material;
  glm::mat4 world{1.0f};
  bool shown = false;
  const engine::Object* object = nullptr;  // only to name it in a warning (see extractPath)
};

struct ExtractLight {
  glm::vec4 where{0.0f};  // w 0: the direction the light comes from; 1: its place
  glm::vec3 color{1.0f};
};

struct ExtractPicture {
  std::string name;
  bool shown = false;
  // Made only when the picture table draws it (a body's thumbnail beside Earth's): otherwise
  // the interface draws a plain disc in its place.
  bool onlyTabled = false;
};

struct SceneExtract {
  glm::vec2 screen{0.0f};  // the engine's screen size in points
  std::optional<ExtractCamera> camera;
  std::vector<ExtractModel> models;      // every model, in scene order
  std::vector<ExtractLight> lights;      // the shown ones
  std::vector<ExtractPicture> pictures;  // with Pictures only
  int shownLights = 0;
  int allLights = 0;  // hidden ones too, which a behaviour may show (with Pictures only)
  double time = 0.0;
};

enum class ExtractWhat {
  Draw,      // camera, lights, models: what a frame takes
  Pictures,  // and the pictures: what a preparation takes
};

// Fills `out` from the world, keeping its storage from one call to the next.
void extractScene(const engine::World& world, ExtractWhat what, SceneExtract& out);

// "/A/B/C" of the object a model belongs to, for a warning.
std::string extractPath(const ExtractModel& model);

}  // namespace render
