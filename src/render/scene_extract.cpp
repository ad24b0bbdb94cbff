/*
 * Turns the world into the flat lists a SceneExtract holds, so that drawing needs no walk of its
 * own. A draw extract descends from the roots and stops at the first inactive object of a branch,
 * while a preparation extract goes over the whole world, hidden objects included, and gathers
 * picture names as well. Both hand each shown object to one shared visitor, which adds its light
 * and its model. The light counts are taken from the lists afterwards.
 */
#include "render/scene_extract.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/binding.hpp"
#include "engine/camera.hpp"
#include "engine/object.hpp"
#include "engine/styles.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace render {

namespace {

// The world matrix of a shown object, from the engine's world position, rotation and scale.
glm::mat4 worldMatrix(const engine::Object& o) {
  // A point is scaled first, then turned, then moved. With an uneven scale another order would
  // stretch the model along the world's axes instead of its own.
  const glm::mat4 t = glm::translate(glm::mat4(1.0f), engine::worldPosition(o));
  return glm::scale(t * glm::mat4_cast(engine::worldRotation(o)), engine::worldScale(o));
}

// Visits the shown objects of the world in scene order.
template <class Fn>
void walkShown(const engine::Object& o, Fn& fn) {
  // An inactive object ends the walk for its whole subtree, so its active children are passed over
  // too.
  if (!o.active()) return;
  fn(o);
  for (const auto& child : o.children()) walkShown(*child, fn);
}

}  // namespace

// Every field is reset here, because `out` is reused: clearing a vector keeps its capacity, and a
// world without a main camera must leave `camera` empty rather than last frame's.
void extractScene(const engine::World& world, ExtractWhat what, SceneExtract& out) {
  out.screen = world.screenSize();
  out.time = world.time();
  out.camera.reset();
  out.models.clear();
  out.lights.clear();
  out.pictures.clear();
  out.shownLights = 0;
  out.allLights = 0;
  if (const engine::Object* camera = world.mainCamera(); camera && camera->camera) {
    const engine::Camera& c = *camera->camera;
    out.camera = ExtractCamera{engine::worldPosition(*camera),
                               glm::mat3_cast(engine::worldRotation(*camera)),
                               c.orthographic,
                               engine::viewFov(c),
                               engine::viewHalfHeight(c),
                               c.nearClip,
                               c.farClip};
  }
  // Expects a shown object, as it marks the model shown without asking. Both passes below check
  // that first.
  const auto visit = [&](const engine::Object& o) {
    if (o.light) {
      // Intensity is folded into the colour, so a colour of 0.5 at intensity 2 goes out as 1.0.
      const glm::vec3 color = o.light->color * o.light->intensity;
      // A directional light travels along its object's forward axis.
      out.lights.push_back(o.light->kind == engine::Light::Kind::Directional
                               ? ExtractLight{glm::vec4(-engine::ownForward(o), 0.0f), color}
                               : ExtractLight{glm::vec4(engine::worldPosition(o), 1.0f), color});
    }
    if (o.model) out.models.push_back({o.model->mesh, o.model->material, worldMatrix(o), true, &o});
  };
  // A draw leaves `pictures` empty and `allLights` at 0.
  if (what == ExtractWhat::Draw) {
    for (const auto& root : world.roots()) walkShown(*root, visit);
    out.shownLights = static_cast<int>(out.lights.size());
    return;
  }
  world.forEachObject([&](engine::Object& o) {
    const bool shown = o.shown();
    if (o.light) ++out.allLights;
    if (shown) {
      visit(o);
    } else if (o.model) {
      // A hidden model is listed so that its maps can be made ahead; a hidden light is only
      // counted in `allLights`.
      out.models.push_back({o.model->mesh, o.model->material, worldMatrix(o), false, &o});
    }
    if (o.image) out.pictures.push_back({o.image->picture, shown, false});
    // A facts panel's sizes draw the body's thumbnail beside Earth's or the Moon's.
    if (o.widget && o.label && o.widget->style == engine::Style::Sizes) {
      // Names are not made unique: a label reading "earth" adds "thumb-earth" twice.
      for (const std::string& body : {o.label->text, std::string("earth"), std::string("moon")}) {
        out.pictures.push_back({"thumb-" + body, false, true});
      }
    }
    // Pictures a behaviour may show later.
    for (const auto& b : o.behaviours()) {
      // Takes the picture each slot names at this moment, on hidden objects too, and lists it as
      // not shown.
      for (const engine::SlotInfo& slot : b->classInfo().slots) {
        if (slot.kind == engine::SlotKind::Picture) {
          out.pictures.push_back({slot.picture(*b).value(), false, false});
        }
      }
    }
  });
  out.shownLights = static_cast<int>(out.lights.size());
}

// A model without an object gives an empty path.
std::string extractPath(const ExtractModel& model) {
  return model.object ? model.object->path() : std::string();
}

}  // namespace render
