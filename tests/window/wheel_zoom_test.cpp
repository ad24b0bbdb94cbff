// A wheel's notch and a trackpad's pinch reach the zoom behaviours as a two-finger pinch made up
// by the interface's input; the behaviours scale it by the frame's time, so the pinch is made
// for the frame it lands in: one notch zooms as far at 30 frames a second as at 500.
#include <gtest/gtest.h>

#include <sstream>

#include "app/drive/driver.hpp"
#include "engine/world.hpp"
#include "interface/interface_input.hpp"

namespace {

struct Zoomed {
  float fov = 0.0f;
  int frames = 0;
};

// The field of view after `notches` of the wheel over a ClampedPinchZoom's model view, each
// followed by frames of `dt` until the pinch is over.
Zoomed afterWheel(float notches, float dt, int times = 1) {
  std::ostringstream out, err;
  drive::Options o;
  o.assets.clear();
  drive::Driver d(o, out, err);
  d.execute("fixture ClampedPinchZoom");
  d.execute("camera perspective 32");
  interface::InterfaceInput input;
  Zoomed z;
  for (int t = 0; t < times; ++t) {
    input.wheel(d.world(), glm::vec2(640.0f, 360.0f), notches);
    for (int i = 0; i < 3; ++i, ++z.frames) {
      input.fill(d.world(), d.pendingTouches, dt);
      d.runFrame(dt);
    }
  }
  z.fov = d.world().mainCamera()->camera->fov;
  return z;
}

TEST(WheelZoom, ANotchZoomsByOneStepAtAnyFrameRate) {
  const float at60 = afterWheel(1.0f, 1.0f / 60).fov;
  EXPECT_LT(at60, 32.0f) << "the wheel away from the reader zooms in";
  EXPECT_GT(afterWheel(-1.0f, 1.0f / 60).fov, 32.0f) << "toward the reader, out";
  // A step the reader sees: between one and three degrees of a 32-degree view.
  EXPECT_GT(32.0f - at60, 1.0f);
  EXPECT_LT(32.0f - at60, 3.0f);
  for (const float dt : {1.0f / 500, 1.0f / 144, 1.0f / 30, 0.1f}) {
    EXPECT_NEAR(afterWheel(1.0f, dt).fov, at60, 1e-3f) << "in, frames of " << dt << " s";
    EXPECT_NEAR(afterWheel(-1.0f, dt).fov, afterWheel(-1.0f, 1.0f / 60).fov, 1e-3f)
        << "out, frames of " << dt << " s";
  }
  // Notches add up: ten zoom ten times as far (within the field of view's bounds).
  EXPECT_NEAR(32.0f - afterWheel(1.0f, 1.0f / 500, 10).fov, 10.0f * (32.0f - at60), 1e-2f);
}

}  // namespace
