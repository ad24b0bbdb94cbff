#include "viewing/only_rotation.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<OnlyRotation>();
}

void OnlyRotation::update(const engine::Batch<OnlyRotation>& all) {
  const float dt = all.world().deltaTime();
  SpinLists& s = spinLists(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    OnlyRotation& o = all[i];
    o.rotX = o.rotSpeed * dt * kRadiansPerDegree;
    s.hosts[i] = &o.host();
    s.first[i] = -o.rotX;
  }
  engine::turnAll(s.hosts, {engine::aboutOwnAxis(engine::kWorldUp, s.first)});
}

}  // namespace orrery
