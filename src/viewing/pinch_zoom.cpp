#include "viewing/pinch_zoom.hpp"

#include "engine/camera.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<PinchZoom>();

bool either(const std::vector<engine::Touch>& touches, engine::Touch::Phase phase) {
  return touches[0].phase == phase || touches[1].phase == phase;
}
}  // namespace

void PinchZoom::update() {
  const std::vector<engine::Touch>& touches = world().input().touches;
  if (touches.size() != 2) return;
  if (either(touches, engine::Touch::Phase::Began)) {
    previousDistance = glm::distance(touches[0].position, touches[1].position);
    return;
  }
  if (!either(touches, engine::Touch::Phase::Moved)) return;
  const float d = glm::distance(touches[0].position, touches[1].position);
  const float c = (previousDistance - d) * zoomSpeed * world().deltaTime();
  engine::Object& camera = engine::requireMainCamera(world());
  if (camera.camera->orthographic) {
    camera.camera->size = c + camera.camera->size;
  } else {
    engine::moveAlongOwnAxis(camera, engine::kWorldForward, c);
  }
  previousDistance = d;
}

}  // namespace orrery
