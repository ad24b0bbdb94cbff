#pragma once

#include <glm/vec2.hpp>

#include "engine/camera.hpp"

namespace engine {

class Object;
class World;

// The distance along `ray` at which it enters the object's collision shape, or a negative
// number when it misses. A ray that starts inside the shape does not hit it: the reader sees
// no surface there to press.
float hitDistance(const Object& o, const Ray& ray);

// The shown object whose collision shape the ray enters first, or nullptr.
Object* pickAlong(const World& world, const Ray& ray);

// What a press at the screen point lands on, through the main camera; nullptr when nothing is
// there or the scene has no main camera.
Object* pickAt(const World& world, glm::vec2 pixel);

}  // namespace engine
