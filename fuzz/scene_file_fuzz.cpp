// The scene file loader, with the shipped templates and texts: a file either fails its check
// with a SceneFileError, or becomes a scene that is made, laid out and run without a failure.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/drive/driver.hpp"
#include "engine/scene_file.hpp"
#include "fuzz_support.hpp"

namespace {

const engine::TemplateFiles& templates() {
  static const engine::TemplateFiles files = [] {
    engine::TemplateFiles t;
    for (const auto& e : std::filesystem::directory_iterator(fuzz::content() / "templates")) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      t[e.path().stem().string()] = engine::TemplateFile{e.path().string(), s.str()};
    }
    return t;
  }();
  return files;
}

bool finite(float v) {
  return std::isfinite(v);
}
bool finite(const engine::Vec3& v) {
  return finite(v.x) && finite(v.y) && finite(v.z);
}
bool finite(const engine::Quat& q) {
  return finite(q.w) && finite(q.x) && finite(q.y) && finite(q.z);
}
bool finite(const engine::Placement& p) {
  return finite(p.anchorMin.x) && finite(p.anchorMin.y) && finite(p.anchorMax.x) &&
         finite(p.anchorMax.y) && finite(p.pivot.x) && finite(p.pivot.y) && finite(p.size.x) &&
         finite(p.size.y) && finite(p.offset.x) && finite(p.offset.y) && finite(p.spacing) &&
         finite(p.padding.x) && finite(p.padding.y) && finite(p.padding.z) && finite(p.padding.w) &&
         finite(p.maxHeight) && finite(p.maxWidth);
}

// What the check promises of a scene it passes: every number it took is a finite float, so no
// infinity reaches a transform, a camera or the layout.
bool sound(const engine::SceneDesc& scene) {
  for (const auto& o : scene.objects) {
    const auto& t = o.transform;
    if (!finite(t.position) || !finite(t.rotation) || !finite(t.scale)) return false;
    if (o.label && !finite(o.label->position)) return false;
    if (o.camera && !(finite(o.camera->size) && finite(o.camera->fov) &&
                      finite(o.camera->nearClip) && finite(o.camera->farClip))) {
      return false;
    }
    if (o.collider &&
        !(finite(o.collider->radius) && finite(o.collider->size) && finite(o.collider->center))) {
      return false;
    }
    if (o.light && !(finite(o.light->color) && finite(o.light->intensity))) return false;
    if (o.animator) {
      if (!finite(o.animator->animator.length)) return false;
      for (const auto& [time, target] : o.animator->events) {
        if (!finite(time)) return false;
      }
    }
    if (o.widget && !(finite(o.widget->landscape) && finite(o.widget->textSize) &&
                      (!o.widget->portrait || finite(*o.widget->portrait)))) {
      return false;
    }
    for (const auto& b : o.behaviours) {
      for (const auto& [field, value] : b.fields) {
        if (const float* f = std::get_if<float>(&value); f && !finite(*f)) return false;
        if (const auto* v = std::get_if<engine::Vec3>(&value); v && !finite(*v)) return false;
      }
    }
  }
  return true;
}

drive::Driver& driver() {
  static drive::Driver d(
      [] {
        drive::Options o;
        o.content = fuzz::content();
        o.assets = fuzz::assets();
        o.settings = fuzz::settingsFile();
        return o;
      }(),
      fuzz::quiet(), fuzz::quiet());
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::shared_ptr<engine::SceneDesc> scene;
  try {
    scene = engine::parseScene(fuzz::text(data, size), "fuzz.json", "fuzz", templates(),
                               fuzz::content() / "texts");
  } catch (const engine::SceneFileError&) {
    return 0;  // a faulty file, reported as one
  }
  if (!sound(*scene)) {
    std::fprintf(stderr, "scene_file_fuzz: the check passed a number that is not finite\n");
    std::abort();
  }
  // A file that passed its check is made into objects without any further failure; behaviours'
  // faults are events of the run, not escapes.
  drive::Driver& d = driver();
  d.newRun(*scene);
  for (int i = 0; i < 3; ++i) d.runFrame(d.dt);
  d.log().take();
  return 0;
}
