#include "viewing/angles.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace orrery {

SpinLists& spinLists(std::size_t count) {
  thread_local SpinLists lists;
  lists.hosts.resize(count);
  lists.first.resize(count);
  lists.second.resize(count);
  return lists;
}

void dragTurn(engine::Behaviour& b, float rotSpeed, float& rotX, float& rotY) {
  const engine::Input& in = b.world().input();
  const float dt = b.world().deltaTime();
  rotX = in.mouseX * rotSpeed * dt * kRadiansPerDegree;
  rotY = in.mouseY * rotSpeed * dt * kRadiansPerDegree;
  engine::turnAboutWorldAxis(b.host(), engine::kWorldUp, -rotX);
  engine::turnAboutWorldAxis(b.host(), engine::kWorldRight, rotY);
}

}  // namespace orrery
