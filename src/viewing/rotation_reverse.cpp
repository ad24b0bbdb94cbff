#include "viewing/rotation_reverse.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<RotationReverse>();
}

void RotationReverse::update() {
  const float dt = world().deltaTime();
  rotX = rotSpeed * dt * kRadiansPerDegree;
  rotY = rotSpeed * dt * kRadiansPerDegree;
  engine::turnAboutOwnAxis(host(), engine::kWorldForward, -rotX);
  engine::turnAboutOwnAxis(host(), engine::kWorldUp, rotY);
}

}  // namespace orrery
