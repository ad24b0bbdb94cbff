#include "viewing/earth_rotation.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<EarthRotation>();
}

void EarthRotation::update(const engine::Batch<EarthRotation>& all) {
  spinAboutWorldUp(all, &EarthRotation::rotSpeed, &EarthRotation::rotX, &EarthRotation::rotY);
}

}  // namespace orrery
