#include "viewing/rotation_reverse.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<RotationReverse>();
}

void RotationReverse::update(const engine::Batch<RotationReverse>& all) {
  const float dt = all.world().deltaTime();
  SpinLists& s = spinLists(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    RotationReverse& r = all[i];
    r.rotX = r.rotSpeed * dt * kRadiansPerDegree;
    r.rotY = r.rotSpeed * dt * kRadiansPerDegree;
    s.hosts[i] = &r.host();
    s.first[i] = -r.rotX;
    s.second[i] = r.rotY;
  }
  engine::turnAll(s.hosts, {engine::aboutOwnAxis(engine::kWorldForward, s.first),
                            engine::aboutOwnAxis(engine::kWorldUp, s.second)});
}

}  // namespace orrery
