#include "viewing/naming_objects.hpp"

#include "engine/camera.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<NamingObjects>();
}

void NamingObjects::update() {
  const engine::Object& camera = engine::requireMainCamera(world());
  const engine::Vec3 seen =
      engine::worldToScreen(camera, engine::worldPosition(host()), world().screenSize());
  LabeledName->position = seen;
  engine::faceWorldPoint(host(), lookAtPoint);
}

}  // namespace orrery
