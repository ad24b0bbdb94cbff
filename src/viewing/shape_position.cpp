#include "viewing/shape_position.hpp"

#include "engine/layout.hpp"
#include "engine/object.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<ShapePosition>();
}

float narrowScreenShrink(const glm::vec2& screen, float portraitAspect) {
  if (!(portraitAspect > 0.0f) || !(screen.x > 0.0f) || !(screen.y > screen.x)) return 1.0f;
  const float aspect = screen.x / screen.y;
  return aspect < portraitAspect ? aspect / portraitAspect : 1.0f;
}

void ShapePosition::update() {
  const glm::vec2 screen = world().screenSize();
  const bool tall = screen.y > screen.x;
  engine::Transform& t = host().transform;
  // The camera sees by its height: on a screen narrower than the portrait placement was laid
  // out for, a model shrinks towards its place, and a camera steps back along its line from
  // the origin, so that the sides stay in view as they were.
  // A phone's interface takes more of its screen than a large screen's does: a compact
  // shrink, where given, is the least it is shrunk by there.
  float shrink = tall ? narrowScreenShrink(screen, portraitAspect) : 1.0f;
  if (tall && compactShrink > 0.0f && compactShrink < shrink &&
      engine::screenShape(world()).compact)
    shrink = compactShrink;
  const bool camera = host().camera.has_value();
  t.position = tall ? (camera ? portrait / shrink : portrait) : landscape;
  const float s = tall ? portraitScale : landscapeScale;
  if (s > 0.0f) t.scale = engine::Vec3(camera ? s : s * shrink);
}

}  // namespace orrery
