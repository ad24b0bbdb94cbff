#pragma once

// The world frame: x right, y up, z forward. A positive angle turns clockwise seen from the
// positive end of its axis (left-handed). Every turn of the engine goes through transform.hpp,
// which keeps that convention in one place.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr Vec3 kWorldRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kWorldDown{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 kWorldForward{0.0f, 0.0f, 1.0f};

}  // namespace engine
