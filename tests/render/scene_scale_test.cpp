// The rule of the scene's resolution: late frames lower it a step at a time down to its bound,
// frames on time raise it again up to the full resolution, and a raise that frames cannot keep
// up with waits longer before it is tried again. No GL needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/scene_scale.hpp"

namespace {

constexpr double kOnTime = 1000.0 / 60.0;
constexpr double kLate = 2000.0 / 60.0;  // a refresh missed

struct Frames {
  int frames;
  double ms;
};

struct Case {
  std::string what;
  std::vector<Frames> runs;
  float scale;
  bool multisampled = true;
};

std::vector<Frames> repeated(std::vector<Frames> runs, int times) {
  std::vector<Frames> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), runs.begin(), runs.end());
  return all;
}

TEST(SceneScale, FollowsTheFramesWithinItsBounds) {
  const std::vector<Case> cases = {
      {"frames on time keep the full resolution, never more", {{600, kOnTime}}, 1.0f},
      {"a window of late frames lowers it one step", {{20, kLate}}, 0.8f},
      {"a second window lowers it a second step", {{40, kLate}}, 0.64f},
      {"a step within half a step of the bound goes to the bound", {{60, kLate}}, 0.5f},
      {"late frames for long stop at the bound, without multisampling",
       {{600, kLate}},
       0.5f,
       false},
      {"the multisampling is the first thing given back", {{600, kLate}, {60, kOnTime}}, 0.5f},
      {"a few late frames in each window are borne", repeated({{4, kLate}, {16, kOnTime}}, 30),
       1.0f},
      {"a 50 Hz display's frames are not late", {{600, 20.0}}, 1.0f},
      {"frames on time raise it a step each three windows", {{40, kLate}, {60, kOnTime}}, 0.8f},
      {"and back to exactly the full resolution", {{80, kLate}, {600, kOnTime}}, 1.0f},
      {"a raise frames cannot keep up with waits twice as long before the next",
       {{20, kLate}, {60, kOnTime}, {20, kLate}, {100, kOnTime}},
       0.8f},
      {"but it comes", {{20, kLate}, {60, kOnTime}, {20, kLate}, {120, kOnTime}}, 1.0f},
      {"a lowering long after a raise keeps the wait as it was",
       {{20, kLate}, {60, kOnTime}, {40, kOnTime}, {20, kLate}, {60, kOnTime}},
       1.0f},
  };
  for (const Case& c : cases) {
    render::SceneScale s;
    for (const Frames& r : c.runs) {
      for (int i = 0; i < r.frames; ++i) s.frame(r.ms);
    }
    EXPECT_FLOAT_EQ(s.scale(), c.scale) << c.what;
    EXPECT_EQ(s.multisampled(), c.multisampled) << c.what;
  }
}

TEST(SceneScale, ResetGoesBackToTheFullResolution) {
  render::SceneScale s;
  for (int i = 0; i < 600; ++i) s.frame(kLate);
  ASSERT_FLOAT_EQ(s.scale(), 0.5f);
  s.reset();
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  for (int i = 0; i < 20; ++i) s.frame(kLate);
  EXPECT_FLOAT_EQ(s.scale(), 0.8f);
}

}  // namespace
