#include "viewing/angles.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace orrery {

void spinAboutWorldUp(engine::Behaviour& b, float rotSpeed, float& rotX, float& rotY) {
  const float dt = b.world().deltaTime();
  rotX = rotSpeed * dt * kRadiansPerDegree;
  rotY = rotSpeed * dt * kRadiansPerDegree;
  engine::turnAboutWorldAxis(b.host(), engine::kWorldUp, -rotX);
  engine::turnAboutWorldAxis(b.host(), engine::kWorldDown, rotY);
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
