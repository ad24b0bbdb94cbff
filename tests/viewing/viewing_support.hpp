#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "support/drive.hpp"

// What the viewing tests share: reading vectors out of the driver's lines, and the directions
// a turn in the world's left-handed convention must give, worked out by hand.
namespace viewing_test {

using testing_support::Json;

inline glm::vec3 vec(const Json& j) {
  return glm::vec3(j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>());
}

inline float radians(float degrees) {
  return degrees * 3.14159265358979f / 180.0f;
}

// Forward after a turn of `degrees` about world up, counter-clockwise seen from above (x right,
// z forward, looking down): forward swings towards the left.
inline glm::vec3 forwardAfterYaw(float degrees) {
  return glm::vec3(-std::sin(radians(degrees)), 0.0f, std::cos(radians(degrees)));
}

// Whether two directions agree to `tolerance` in every component.
inline ::testing::AssertionResult near(glm::vec3 actual, glm::vec3 expected,
                                       float tolerance = 1e-5f) {
  const glm::vec3 d = glm::abs(actual - expected);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ") within " << tolerance;
}

// Runs the script and returns its last `transform` line.
inline Json lastTransform(const std::string& script) {
  const auto r = testing_support::drive(script);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.last("transform");
}

}  // namespace viewing_test
