#include "viewing/earth_rotation.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<EarthRotation>();
}

void EarthRotation::update() {
  spinAboutWorldUp(*this, rotSpeed, rotX, rotY);
}

}  // namespace orrery
