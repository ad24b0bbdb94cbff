#include "viewing/zoom_restore.hpp"

#include "engine/object.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<ZoomRestore>();

bool zooms(const engine::Object& o) {
  for (const auto& b : o.behaviours()) {
    const std::string& name = b->classInfo().name;
    if (name == "ClampedPinchZoom" || name == "PinchZoom") return true;
  }
  return false;
}
}  // namespace

void ZoomRestore::update() {
  engine::Object* camera = world().mainCamera();
  if (!camera || !camera->camera) return;
  engine::Camera& c = *camera->camera;
  if (!started_) {
    started_ = true;
    fov_ = c.fov;
    size_ = c.size;
    return;
  }
  bool zooming = false;
  world().forEachObject([&](engine::Object& o) {
    if (!zooming && o.shown() && zooms(o)) zooming = true;
  });
  if (zooming) return;
  c.fov = fov_;
  c.size = size_;
}

}  // namespace orrery
