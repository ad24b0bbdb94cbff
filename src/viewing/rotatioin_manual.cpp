#include "viewing/rotatioin_manual.hpp"

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/angles.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<RotatioinManual>();
}

void RotatioinManual::drag() {
  dragTurn(*this, rotSpeed, rotX, rotY);
}

}  // namespace orrery
