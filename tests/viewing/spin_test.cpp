// The four spin behaviours: sense, rate, units and axes of each, worked out by hand from the
// world's convention (x right, y up, z forward; a positive angle clockwise seen from the
// positive end of its axis).
#include <gtest/gtest.h>

#include "engine/binding.hpp"
#include "engine_scene.hpp"
#include "support/drive.hpp"
#include "viewing/mercury_rotate.hpp"
#include "viewing/only_rotation.hpp"
#include "viewing_support.hpp"

namespace {

using testing_support::drive;
using viewing_test::forwardAfterYaw;
using viewing_test::lastTransform;
using viewing_test::near;
using viewing_test::vec;

// The own-axis spins turn by the speed times π/180 degrees a second.
const float kSlowDegrees = 10.0f * 0.017453292f;  // 0.1745 degrees, at the default speed 10

struct SpinCase {
  const char* name;
  const char* cls;
  const char* setup;  // lines run after the fixture is made
  const char* frames;
  glm::vec3 forward;
  glm::vec3 up;
  float tolerance;
};
// GoogleTest prints a case by this, not as a dump of its bytes.
void PrintTo(const SpinCase& c, std::ostream* os) {
  *os << c.name;
}

glm::vec3 tiltedUp(float degrees) {
  const float a = viewing_test::radians(degrees);
  return glm::vec3(std::sin(a), std::cos(a), 0.0f);
}
glm::vec3 reverseForward(float degrees) {
  const float a = viewing_test::radians(degrees);
  return glm::vec3(std::sin(a) * std::cos(a), -std::sin(a) * std::sin(a), std::cos(a));
}

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

const SpinCase kSpins[] = {
    // 200 degrees a second, counter-clockwise seen from above.
    {"EarthHalfSecond", "EarthRotation", "", "frame 1 0.5", forwardAfterYaw(100.0f), kUp, 1e-5f},
    {"EarthInSmallFrames", "EarthRotation", "", "frame 4 0.125", forwardAfterYaw(100.0f), kUp,
     1e-5f},
    // Twice the speed in degrees a second.
    {"MercuryDefault", "MercuryRotate", "", "frame 1 1", forwardAfterYaw(20.0f), kUp, 1e-5f},
    {"MercuryQuarterTurn", "MercuryRotate", "field MercuryRotate.rotSpeed 45\n", "frame 1 1",
     glm::vec3(-1.0f, 0.0f, 0.0f), kUp, 1e-5f},
    {"MercuryNegativeSpeedReverses", "MercuryRotate", "field MercuryRotate.rotSpeed -10\n",
     "frame 1 1", forwardAfterYaw(-20.0f), kUp, 1e-5f},
    {"MercuryContentAnglesOverwritten", "MercuryRotate",
     "field MercuryRotate.rotX 3\nfield MercuryRotate.rotY 7\n", "frame 1 1",
     forwardAfterYaw(20.0f), kUp, 1e-5f},
    // 0.17 degrees a second at speed 10, not 10: the own-axis turn takes degrees.
    {"OnlyDefault", "OnlyRotation", "", "frame 1 1", forwardAfterYaw(kSlowDegrees), kUp, 1e-6f},
    {"OnlyNegativeSpeedReverses", "OnlyRotation", "field OnlyRotation.rotSpeed -10\n", "frame 1 1",
     forwardAfterYaw(-kSlowDegrees), kUp, 1e-6f},
    {"OnlyContentAngleOverwritten", "OnlyRotation", "field OnlyRotation.rotX 50\n", "frame 1 1",
     forwardAfterYaw(kSlowDegrees), kUp, 1e-6f},
    // About own forward by minus the angle (own up leans right), then about that leaning up.
    {"ReverseDefault", "RotationReverse", "", "frame 1 1", reverseForward(kSlowDegrees),
     tiltedUp(kSlowDegrees), 1e-6f},
    {"ReverseNegativeSpeed", "RotationReverse", "field RotationReverse.rotSpeed -10\n", "frame 1 1",
     reverseForward(-kSlowDegrees), tiltedUp(-kSlowDegrees), 1e-6f},
};

class Spin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin, TurnsByTheRateAndSenseOfItsClass) {
  const SpinCase& c = GetParam();
  const auto t = lastTransform(std::string("fixture ") + c.cls + "\n" + c.setup + c.frames +
                               "\ntransform " + c.cls + "\n");
  EXPECT_TRUE(near(vec(t["forward"]), c.forward, c.tolerance));
  EXPECT_TRUE(near(vec(t["up"]), c.up, c.tolerance));
  EXPECT_TRUE(near(vec(t["position"]), glm::vec3(0.0f))) << "the turn is about its own pivot";
}

INSTANTIATE_TEST_SUITE_P(Classes, Spin, ::testing::ValuesIn(kSpins),
                         [](const auto& p) { return std::string(p.param.name); });

const char* const kSpinClasses[] = {"EarthRotation", "MercuryRotate", "OnlyRotation",
                                    "RotationReverse"};

TEST(SpinFrameTime, ZeroLeavesEveryHostUnturned) {
  // The same frames with time in them turn every host, so what stays put stays for the zero.
  for (const char* dt : {"0", "0.1"}) {
    SCOPED_TRACE(dt);
    std::string script =
        std::string("fixture EarthRotation MercuryRotate OnlyRotation RotationReverse\nframe 3 ") +
        dt + "\n";
    for (const char* cls : kSpinClasses) script += std::string("transform ") + cls + "\n";
    const auto r = drive(script);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto& printed = r.printed("transform");
    ASSERT_EQ(printed.size(), std::size(kSpinClasses));
    for (std::size_t i = 0; i < printed.size(); ++i) {
      EXPECT_EQ(printed[i]["transform"], kSpinClasses[i]);
      const bool unturned = printed[i]["rotation"] == testing_support::Json{0.0, 0.0, 0.0, 1.0};
      EXPECT_EQ(unturned, std::string(dt) == "0") << printed[i].dump();
    }
  }
}

TEST(SpinFrameTime, OneDoubledFrameTurnsAsFarAsTwoFrames) {
  for (const char* cls : kSpinClasses) {
    const std::string fixture = std::string("fixture ") + cls + "\n";
    const std::string field =
        std::string(cls) == "EarthRotation" ? "" : std::string("field ") + cls + ".rotSpeed 40\n";
    const auto once = lastTransform(fixture + field + "frame 1 0.2\ntransform " + cls + "\n");
    const auto twice = lastTransform(fixture + field + "frame 2 0.1\ntransform " + cls + "\n");
    const auto zero = lastTransform(fixture + field + "transform " + cls + "\n");
    EXPECT_TRUE(near(vec(once["forward"]), vec(twice["forward"]), 1e-5f)) << cls;
    EXPECT_TRUE(near(vec(once["up"]), vec(twice["up"]), 1e-5f)) << cls;
    EXPECT_FALSE(near(vec(once["forward"]), vec(zero["forward"]), 1e-5f)) << cls << " turned";
  }
}

// The angle of a frame is speed x frame time x 0.017453292, multiplied in that order in single
// precision. For these speeds and frame times either other order rounds to another float.
struct Product {
  float speed;
  float dt;
};
const Product kProducts[] = {{3.3f, 0.0166667f}, {45.0f, 0.008333333f}};

TEST(SpinAngle, IsTheProductInTheOrderGiven) {
  for (const Product& c : kProducts) {
    const float expected = c.speed * c.dt * 0.017453292f;
    ASSERT_NE(expected, c.speed * (c.dt * 0.017453292f));
    ASSERT_NE(expected, c.speed * 0.017453292f * c.dt);

    viewing_test::EngineScene scene;
    for (const char* cls : {"MercuryRotate", "OnlyRotation"}) {
      engine::SceneDesc::BehaviourDesc b;
      b.cls = engine::Registry::instance().find(cls);
      ASSERT_NE(b.cls, nullptr) << cls;
      scene.desc(scene.add(cls)).behaviours.push_back(b);
    }
    engine::World& world = scene.build();
    auto& mercury =
        static_cast<orrery::MercuryRotate&>(*scene.at("/MercuryRotate").behaviours()[0]);
    auto& only = static_cast<orrery::OnlyRotation&>(*scene.at("/OnlyRotation").behaviours()[0]);
    mercury.rotSpeed = c.speed;
    only.rotSpeed = c.speed;
    world.frame(c.dt);
    EXPECT_EQ(mercury.rotX, expected) << c.speed << " x " << c.dt;
    EXPECT_EQ(mercury.rotY, expected) << c.speed << " x " << c.dt;
    EXPECT_EQ(only.rotX, expected) << c.speed << " x " << c.dt;
  }
}

// The spins of a class turn all their hosts in one go; two of one class on one host still
// both turn it, and the hosts of a batch take their own speeds.
TEST(SpinBatch, TwoOnOneHostBothTurnItAndEachHostTakesItsOwnSpeed) {
  viewing_test::EngineScene scene;
  engine::SceneDesc::BehaviourDesc mercury;
  mercury.cls = engine::Registry::instance().find("MercuryRotate");
  scene.desc(scene.add("Twice")).behaviours = {mercury, mercury};
  for (int i = 0; i < 20; ++i) {
    scene.desc(scene.add("Body" + std::to_string(i))).behaviours.push_back(mercury);
  }
  engine::World& world = scene.build();
  for (int i = 0; i < 20; ++i) {
    static_cast<orrery::MercuryRotate&>(*scene.at("/Body" + std::to_string(i)).behaviours()[0])
        .rotSpeed = static_cast<float>(i);
  }
  world.frame(0.5f);  // 10 degrees a second each: 2 x 10 x 0.5 = 10 degrees
  const auto forward = [&](const std::string& path) {
    return scene.at(path).transform.rotation * engine::kWorldForward;
  };
  EXPECT_TRUE(near(forward("/Twice"), forwardAfterYaw(20.0f), 1e-5f));
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(
        near(forward("/Body" + std::to_string(i)), forwardAfterYaw(static_cast<float>(i)), 1e-5f))
        << i;
  }
}

TEST(EarthRotation, KeepsItsSpeedWhateverTheContentTries) {
  const auto described = drive("describe EarthRotation\n");
  EXPECT_EQ(described.last("describe")["fields"], testing_support::Json::array());
  const auto set = drive("fixture EarthRotation\nfield EarthRotation.rotSpeed 1\n");
  EXPECT_EQ(set.status, 2);
  EXPECT_NE(set.err.find("line 2: EarthRotation has no field \"rotSpeed\""), std::string::npos)
      << set.err;

  testing_support::TempDir content;
  std::filesystem::create_directories(content.path() + "/scenes");
  content.write("scenes/Spin.json", R"({"objects": [{"name": "Earth", "behaviours": [
      {"class": "EarthRotation", "fields": {"rotSpeed": 1}}]}]})");
  testing_support::DriveOptions options;
  options.content = content.path();
  const auto loaded = drive("start Spin\n", options);
  EXPECT_EQ(loaded.status, 2) << "a scene that sets the speed is not a sound scene";
  EXPECT_NE(loaded.err.find("/objects/0/behaviours/0/fields/rotSpeed: EarthRotation has no field"),
            std::string::npos)
      << loaded.err;
}

TEST(RotationReverse, TakesItsSecondTurnAboutTheUpAxisTheFirstTilted) {
  // A quarter turn each frame: about own forward by -90 degrees, own up comes to lie along
  // world right; the second quarter turn, about that axis, takes forward down.
  const float quarter = 90.0f / 0.017453292f;
  const auto t =
      lastTransform("fixture RotationReverse\nfield RotationReverse.rotSpeed " +
                    std::to_string(quarter) + "\nframe 1 1\ntransform RotationReverse\n");
  EXPECT_TRUE(near(vec(t["up"]), glm::vec3(1.0f, 0.0f, 0.0f), 1e-5f));
  EXPECT_TRUE(near(vec(t["forward"]), glm::vec3(0.0f, -1.0f, 0.0f), 1e-5f));
  EXPECT_TRUE(near(vec(t["right"]), glm::vec3(0.0f, 0.0f, -1.0f), 1e-5f));
}

TEST(OnlyRotation, TurnsAboutItsOwnUpWhereverThatPoints) {
  // Lying on its side (a quarter turn about world forward: own up along world left), a quarter
  // turn about own up counter-clockwise seen from the host's top takes forward to world down.
  const float quarter = 90.0f / 0.017453292f;
  const auto t = lastTransform(
      "fixture OnlyRotation\nplace OnlyRotation 3 1 2 0 0 0.70710678 0.70710678\n"
      "field OnlyRotation.rotSpeed " +
      std::to_string(quarter) + "\nframe 1 1\ntransform OnlyRotation\n");
  EXPECT_TRUE(near(vec(t["up"]), glm::vec3(-1.0f, 0.0f, 0.0f), 1e-5f));
  EXPECT_TRUE(near(vec(t["forward"]), glm::vec3(0.0f, -1.0f, 0.0f), 1e-5f));
  EXPECT_TRUE(near(vec(t["position"]), glm::vec3(3.0f, 1.0f, 2.0f)));
}

TEST(MercuryRotate, StopsWhileHiddenAndResumesFromThere) {
  const auto t = lastTransform(
      "fixture MercuryRotate\nfield MercuryRotate.rotSpeed 45\nframe 1 1\n"
      "set MercuryRotate off\nframe 3 1\nset MercuryRotate on\nframe 1 1\n"
      "transform MercuryRotate\n");
  EXPECT_TRUE(near(vec(t["forward"]), forwardAfterYaw(180.0f), 1e-5f));
}

}  // namespace
