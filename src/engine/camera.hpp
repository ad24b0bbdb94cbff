#pragma once

#include <span>

#include <glm/vec2.hpp>

#include "engine/math.hpp"
#include "engine/parts.hpp"

namespace engine {

class Object;
class World;

// The scene's main camera; faults when the scene has none shown.
Object& requireMainCamera(const World& world);

// What the projection and the renderer make of a camera's values. The camera keeps whatever
// was written to it (a pinch may drive an orthographic size to zero or below, and back), but
// the view never degenerates: an orthographic size below kMinOrthographicSize is drawn as that
// size, the closest zoom there is, and never mirrors the view; the field of view is held
// between kMinFov and kMaxFov degrees. A value that is not a number counts as the nearest
// bound, so nothing that comes out of a projection is ever NaN because of the camera.
inline constexpr float kMinOrthographicSize = 0.01f;
inline constexpr float kMinFov = 0.01f;
inline constexpr float kMaxFov = 179.0f;
float viewHalfHeight(const Camera& camera);  // orthographic, world units
float viewFov(const Camera& camera);         // perspective, vertical, degrees

// Screen points are in pixels from the bottom-left corner of a screen of `screen` pixels.

// The screen point where `world` is seen through `camera` (an object with a camera part):
// x and y in pixels, z the distance in front of the camera along its forward axis in world
// units, negative behind it (a point behind a perspective camera lands mirrored through the
// screen's centre, as the perspective divide puts it). Always finite for finite input.
Vec3 worldToScreen(const Object& camera, const Vec3& world, const glm::vec2& screen);
// For every one of many objects at once, as the labels over the bodies need it: seen[i] is
// where the camera sees objects[i] (worldToScreen of its world position), and then it faces
// points[i] (faceWorldPoint). The objects are distinct and in scene order, the camera neither
// one of them nor below one, and the outcome is that of one object at a time from the last to
// the first (transform.hpp).
void projectAndFace(const Object& camera, const glm::vec2& screen, std::span<Object* const> objects,
                    std::span<const Vec3> points, std::span<Vec3> seen);

// A half line in the world; `direction` is a unit vector.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
};

// The ray from the camera's near plane through the screen point `pixel`.
Ray screenRay(const Object& camera, glm::vec2 pixel, glm::vec2 screen);

}  // namespace engine
