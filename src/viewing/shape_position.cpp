#include "viewing/shape_position.hpp"

#include "engine/object.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<ShapePosition>();
}

void ShapePosition::update() {
  const glm::vec2 screen = world().screenSize();
  const bool tall = screen.y > screen.x;
  engine::Transform& t = host().transform;
  t.position = tall ? portrait : landscape;
  const float s = tall ? portraitScale : landscapeScale;
  if (s > 0.0f) t.scale = engine::Vec3(s);
}

}  // namespace orrery
