// The engine's transforms: the left-handed sense of a turn, and positions and turns through a
// parent chain that is moved, turned and scaled.
#include <gtest/gtest.h>

#include "engine/transform.hpp"
#include "engine_scene.hpp"
#include "viewing_support.hpp"

namespace {

using engine::kWorldForward;
using engine::kWorldRight;
using engine::kWorldUp;
using viewing_test::near;
using viewing_test::placed;

constexpr float kQuarter = 1.5707963f;

TEST(TurnSense, APositiveAngleIsClockwiseSeenFromTheAxissPositiveEnd) {
  // Seen from above (forward at the top, right to the right), forward swings to the right.
  EXPECT_TRUE(near(engine::turnBy(kWorldUp, kQuarter) * kWorldForward, kWorldRight));
  // Seen from the right end (up at the top, forward to the right), up swings forward.
  EXPECT_TRUE(near(engine::turnBy(kWorldRight, kQuarter) * kWorldUp, kWorldForward));
  // Seen from in front, looking back (up at the top, world right on the viewer's left), right
  // swings up and up swings to world left.
  EXPECT_TRUE(near(engine::turnBy(kWorldForward, kQuarter) * kWorldRight, kWorldUp));
  EXPECT_TRUE(near(engine::turnBy(kWorldForward, kQuarter) * kWorldUp, -kWorldRight));
}

class ParentChain : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent stands at (1, 2, 3), a quarter turn about up (its forward along world
    // right), twice the size; the child one unit along the parent's own x.
    const auto parent =
        scene.add("parent", placed({1, 2, 3}, engine::turnBy(kWorldUp, kQuarter), glm::vec3(2.0f)));
    scene.add("child", placed({1, 0, 0}), parent);
    scene.build();
  }
  engine::Object& child() { return scene.at("/parent/child"); }
  viewing_test::EngineScene scene;
};

TEST_F(ParentChain, WorldPositionAndAxesGoThroughTheParent) {
  EXPECT_TRUE(near(engine::worldPosition(child()), glm::vec3(1.0f, 2.0f, 1.0f)));
  EXPECT_TRUE(near(engine::ownForward(child()), kWorldRight));
  EXPECT_TRUE(near(engine::ownRight(child()), -kWorldForward));
}

TEST_F(ParentChain, SettingTheWorldPositionAndRotationLandsThere) {
  engine::setWorldPosition(child(), glm::vec3(-4.0f, 5.0f, 6.0f));
  EXPECT_TRUE(near(engine::worldPosition(child()), glm::vec3(-4.0f, 5.0f, 6.0f), 1e-5f));
  const engine::Quat q = engine::turnBy(glm::normalize(glm::vec3(1, 2, 3)), 0.7f);
  engine::setWorldRotation(child(), q);
  EXPECT_TRUE(near(engine::ownForward(child()), q * kWorldForward));
}

TEST_F(ParentChain, TurnsKeepTheChildWhereItIs) {
  const glm::vec3 at = engine::worldPosition(child());
  engine::turnAboutWorldAxis(child(), kWorldUp, -kQuarter);
  EXPECT_TRUE(near(engine::ownForward(child()), kWorldForward)) << "back to world forward";
  EXPECT_TRUE(near(engine::worldPosition(child()), at));
  engine::turnAboutOwnAxis(child(), kWorldRight, 90.0f);
  EXPECT_TRUE(near(engine::ownForward(child()), -kWorldUp)) << "degrees, about its own right";
  EXPECT_TRUE(near(engine::worldPosition(child()), at));
}

TEST_F(ParentChain, MovesAlongItsOwnAxisInWorldUnits) {
  const glm::vec3 at = engine::worldPosition(child());
  engine::moveAlongOwnAxis(child(), kWorldForward, 3.0f);
  EXPECT_TRUE(near(engine::worldPosition(child()), at + 3.0f * kWorldRight, 1e-5f))
      << "not scaled by the parent's size";
  engine::moveAlongOwnAxis(child(), kWorldForward, -5.0f);
  EXPECT_TRUE(near(engine::worldPosition(child()), at - 2.0f * kWorldRight, 1e-5f));
}

TEST_F(ParentChain, FacesAWorldPointWithWorldUp) {
  const glm::vec3 point(1.0f, 5.0f, 5.0f);  // up 3 and forward 4 from the child
  engine::faceWorldPoint(child(), point);
  EXPECT_TRUE(near(engine::ownForward(child()), glm::vec3(0.0f, 0.6f, 0.8f), 1e-5f));
  EXPECT_NEAR(engine::ownRight(child()).y, 0.0f, 1e-6f) << "no roll";
  EXPECT_GT(engine::ownUp(child()).y, 0.0f);
}

TEST(TurnDrift, ManySmallTurnsKeepAUnitRotation) {
  viewing_test::EngineScene scene;
  scene.add("body");
  scene.build();
  engine::Object& body = scene.at("/body");
  for (int i = 0; i < 200000; ++i) {
    engine::turnAboutWorldAxis(body, kWorldUp, 0.001f);
    engine::turnAboutOwnAxis(body, kWorldForward, 0.05f);
  }
  EXPECT_NEAR(glm::length(body.transform.rotation), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(engine::ownForward(body)), 1.0f, 1e-5f);
}

}  // namespace
