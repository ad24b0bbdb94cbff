#include "viewing/rotatioin_manual.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<RotatioinManual>();
}

void RotatioinManual::drag() {
  const engine::Input& in = world().input();
  const float dt = world().deltaTime();
  rotX = in.mouseX * rotSpeed * dt * kRadiansPerDegree;
  rotY = in.mouseY * rotSpeed * dt * kRadiansPerDegree;
  engine::turnAboutWorldAxis(host(), engine::kWorldUp, -rotX);
  engine::turnAboutWorldAxis(host(), engine::kWorldRight, rotY);
}

}  // namespace orrery
