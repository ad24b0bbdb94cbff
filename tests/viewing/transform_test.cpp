// The engine's transforms: the left-handed sense of a turn, and positions and turns through a
// parent chain that is moved, turned and scaled.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/camera.hpp"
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
const glm::vec2 kScreen(1280.0f, 720.0f);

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

// The spins ask for the same turns over and over; the kept sine and cosine must give what
// working them out afresh gives, to the bit, whatever came before.
TEST(TurnBy, GivesTheSameTurnWhatEverWasAskedBefore) {
  const float angles[] = {0.5f,   -0.5f, 0.5f, 0.0f, -0.0f, -0.0f, 3.5f, -3.5f,
                          1e-30f, -7.0f, 7.0f, 7.0f, 0.25f, NAN,   0.25f};
  for (const float a : angles) {
    const engine::Quat fresh(std::cos(a * 0.5f), kWorldUp * std::sin(a * 0.5f));
    const engine::Quat kept = engine::turnBy(kWorldUp, a);
    EXPECT_EQ(std::memcmp(&fresh, &kept, sizeof kept), 0) << a;
  }
}

// Projecting and facing many objects at once gives, to the bit, what one at a time gives
// (facing last to first), across blocks and their ragged end, in every case of the facing:
// the usual one, straight behind, straight up and down, nowhere to face; with children
// facing after their parents.
struct Crowd {
  static constexpr int kCount = 37;
  static glm::vec3 target(int i) {
    switch (i % 6) {
      case 0:
        return {0.0f, 0.0f, -50.0f};  // straight behind the roots
      case 1:
        return {0.0f, 40.0f, 0.0f};  // straight above
      case 2:
        return {NAN, 1.0f, 2.0f};
      default:
        return {static_cast<float>(i) * 1.7f - 20.0f, static_cast<float>(i % 5) - 2.0f, 9.0f};
    }
  }
  void build(viewing_test::EngineScene& scene) {
    const auto cam = scene.add("camera", placed({1, 2, -30}, engine::turnBy(kWorldUp, 0.2f)));
    scene.desc(cam).camera = engine::Camera{};
    scene.desc(cam).camera->main = true;
    for (int i = 0; i < kCount; ++i) {
      const glm::vec3 at(static_cast<float>(i % 7) - 3.0f, static_cast<float>(i % 3),
                         static_cast<float>(i) * 0.5f);
      const auto root = scene.add(
          "body" + std::to_string(i),
          placed(i % 4 == 3 ? glm::vec3(0.0f) : at,
                 engine::turnBy(glm::normalize(glm::vec3(1, 2, 3)), 0.1f * static_cast<float>(i)),
                 glm::vec3(1.5f)));
      const auto marker = scene.add("marker", placed({0.0f, 1.2f, 0.0f}), root);
      // Some chains go a level deeper, under a turned and scaled marker.
      if (i % 3 == 0) {
        scene.desc(marker).transform =
            placed({0.1f, 1.2f, 0.0f}, engine::turnBy(kWorldForward, 0.3f), glm::vec3(0.5f));
        scene.add("tip", placed({0.4f, 0.0f, 0.2f}), marker);
      }
    }
    scene.build();
    for (int i = 0; i < kCount; ++i) {
      engine::Object& body = scene.at("/body" + std::to_string(i));
      objects.push_back(&body);
      engine::Object& marker = *body.children()[0];
      objects.push_back(&marker);
      if (!marker.children().empty()) objects.push_back(marker.children()[0].get());
    }
    for (engine::Object* o : objects) {
      from.push_back(engine::worldPosition(*o));
      // Some face their own place: nowhere to face.
      to.push_back(objects.size() % 11 == 0 ? from.back() : target(static_cast<int>(to.size())));
    }
  }
  std::vector<engine::Object*> objects;
  std::vector<glm::vec3> from, to;
};

bool sameBits(const glm::vec3& a, const glm::vec3& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ManyAtOnce, ProjectsAndFacesAsOneAtATimeLastToFirst) {
  for (const bool orthographic : {false, true}) {
    viewing_test::EngineScene oneScene, manyScene;
    Crowd one, many;
    one.build(oneScene);
    many.build(manyScene);
    for (viewing_test::EngineScene* scene : {&oneScene, &manyScene}) {
      scene->at("/camera").camera->orthographic = orthographic;
    }
    const std::size_t count = one.objects.size();
    std::vector<glm::vec3> expected(count), seen(count);
    for (std::size_t i = count; i-- > 0;) {
      const engine::Object& camera = oneScene.at("/camera");
      expected[i] = engine::worldToScreen(camera, engine::worldPosition(*one.objects[i]), kScreen);
      engine::faceWorldPoint(*one.objects[i], one.to[i]);
    }
    engine::projectAndFace(manyScene.at("/camera"), kScreen, many.objects, many.to, seen);
    for (std::size_t i = 0; i < count; ++i) {
      const engine::Quat a = one.objects[i]->transform.rotation;
      const engine::Quat b = many.objects[i]->transform.rotation;
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
          << one.objects[i]->path() << " facing " << one.to[i].x << " " << one.to[i].y << " "
          << one.to[i].z;
      EXPECT_TRUE(sameBits(seen[i], expected[i]))
          << one.objects[i]->path() << (orthographic ? " orthographic" : " perspective");
    }
  }
}

TEST(ManyAtOnce, TurnsAsOneAtATimeLastToFirst) {
  viewing_test::EngineScene oneScene, manyScene;
  Crowd one, many;
  one.build(oneScene);
  many.build(manyScene);
  std::vector<float> first, second;
  for (std::size_t i = 0; i < one.objects.size(); ++i) {
    first.push_back(i % 5 == 0 ? 0.0f : 0.01f * static_cast<float>(i % 3) - 0.015f);
    second.push_back(i % 7 == 0 ? -first.back() : 3.0f);
  }
  // The spins' two kinds: about world axes (radians), about own axes (degrees).
  for (const bool world : {true, false}) {
    for (std::size_t i = one.objects.size(); i-- > 0;) {
      if (world) {
        engine::turnAboutWorldAxis(*one.objects[i], kWorldUp, first[i]);
        engine::turnAboutWorldAxis(*one.objects[i], engine::kWorldDown, second[i]);
      } else {
        engine::turnAboutOwnAxis(*one.objects[i], kWorldForward, first[i]);
        engine::turnAboutOwnAxis(*one.objects[i], kWorldUp, second[i]);
      }
    }
    if (world) {
      engine::turnAll(many.objects, {engine::aboutWorldAxis(kWorldUp, first),
                                     engine::aboutWorldAxis(engine::kWorldDown, second)});
    } else {
      engine::turnAll(many.objects, {engine::aboutOwnAxis(kWorldForward, first),
                                     engine::aboutOwnAxis(kWorldUp, second)});
    }
    for (std::size_t i = 0; i < one.objects.size(); ++i) {
      const engine::Quat a = one.objects[i]->transform.rotation;
      const engine::Quat b = many.objects[i]->transform.rotation;
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << one.objects[i]->path() << " world " << world;
    }
  }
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
