#include "viewing/only_rotation.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<OnlyRotation>();
}

void OnlyRotation::update() {
  rotX = rotSpeed * world().deltaTime() * kRadiansPerDegree;
  engine::turnAboutOwnAxis(host(), engine::kWorldUp, -rotX);
}

}  // namespace orrery
