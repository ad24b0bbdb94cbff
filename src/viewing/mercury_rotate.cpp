#include "viewing/mercury_rotate.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<MercuryRotate>();
}

void MercuryRotate::update(const engine::Batch<MercuryRotate>& all) {
  spinAboutWorldUp(all, &MercuryRotate::rotSpeed, &MercuryRotate::rotX, &MercuryRotate::rotY);
}

}  // namespace orrery
