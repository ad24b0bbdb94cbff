#include "viewing/earth_rotation.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<EarthRotation>();
}

void EarthRotation::update() {
  const float dt = world().deltaTime();
  rotX = rotSpeed * dt * kRadiansPerDegree;
  rotY = rotSpeed * dt * kRadiansPerDegree;
  engine::turnAboutWorldAxis(host(), engine::kWorldUp, -rotX);
  engine::turnAboutWorldAxis(host(), engine::kWorldDown, rotY);
}

}  // namespace orrery
