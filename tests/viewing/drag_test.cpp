// Drag rotation: the senses of a drag, its rate, and which presses reach the host (through the
// main camera, against the collision shapes; the first touch as the pointer).
#include <gtest/gtest.h>

#include "support/drive.hpp"
#include "viewing_support.hpp"

namespace {

using viewing_test::forwardAfterYaw;
using viewing_test::lastTransform;
using viewing_test::near;
using viewing_test::radians;
using viewing_test::vec;

const float kS20 = std::sin(radians(20.0f));
const float kC20 = std::cos(radians(20.0f));
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

struct DragCase {
  const char* name;
  const char* cls;
  const char* lines;  // after the fixture and "dt 0.1"; at speed 20, 10 units turn 20 degrees
  glm::vec3 forward;
  glm::vec3 up;
};
// GoogleTest prints a case by this, not as a dump of its bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

const DragCase kDrags[] = {
    {"RightTurnsAboutWorldUpOnly", "RotatioinManual", "drag RotatioinManual 10 0\n",
     forwardAfterYaw(20.0f), kUp},
    {"LeftTurnsTheOtherWay", "RotatioinManual", "drag RotatioinManual -10 0\n",
     forwardAfterYaw(-20.0f), kUp},
    {"UpTurnsAboutWorldRightOnly", "RotatioinManual", "drag RotatioinManual 0 10\n",
     glm::vec3(0.0f, -kS20, kC20), glm::vec3(0.0f, kC20, kS20)},
    // Horizontal first, then vertical about world right.
    {"DiagonalTurnsHorizontallyFirst", "RotatioinManual", "drag RotatioinManual 10 10\n",
     glm::vec3(-kS20, -kC20* kS20, kC20* kC20), glm::vec3(0.0f, kC20, kS20)},
    {"EveryHeldFrameTurns", "RotatioinManual", "drag RotatioinManual 10 0 3\n",
     forwardAfterYaw(60.0f), kUp},
    {"HeldStillDoesNotTurn", "RotatioinManual", "drag RotatioinManual 0 0 5\n", kForward, kUp},
    {"ContentSpeed", "RotatioinManual",
     "field RotatioinManual.rotSpeed 40\ndrag RotatioinManual 10 0\n", forwardAfterYaw(40.0f), kUp},
    // A host lying on its side (own up along world left) still turns about world up.
    {"WorldAxesHoweverTurned", "RotatioinManual",
     "place RotatioinManual 0 0 0 0 0 0.70710678 0.70710678\ndrag RotatioinManual 10 0\n",
     forwardAfterYaw(20.0f), glm::vec3(-kC20, 0.0f, -kS20)},
    {"ClampedAlwaysAtSpeed20", "ClampedPinchZoom",
     "field ClampedPinchZoom.rotSpeed 100\ndrag ClampedPinchZoom 10 0\n", forwardAfterYaw(20.0f),
     kUp},
    {"HiddenHostIsNotDragged", "RotatioinManual",
     "set RotatioinManual off\ndrag RotatioinManual 10 0\nset RotatioinManual on\n", kForward, kUp},
    {"NoShapeNoDrag", "RotatioinManual",
     "strip RotatioinManual collider\ndrag RotatioinManual 10 0\n", kForward, kUp},
};

class Drag : public ::testing::TestWithParam<DragCase> {};

TEST_P(Drag, TurnsTheHostAboutWorldAxes) {
  const DragCase& c = GetParam();
  const auto t = lastTransform(std::string("fixture ") + c.cls + "\ndt 0.1\n" + c.lines +
                               "transform " + c.cls + "\n");
  EXPECT_TRUE(near(vec(t["forward"]), c.forward));
  EXPECT_TRUE(near(vec(t["up"]), c.up));
}

INSTANTIATE_TEST_SUITE_P(Gestures, Drag, ::testing::ValuesIn(kDrags),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DragSense, TheSideFacingTheCameraFollowsThePointer) {
  // The camera looks along world forward, so the host shows it its -forward side.
  const auto right = lastTransform(
      "fixture RotatioinManual\ndt 0.1\ndrag RotatioinManual 10 0\ntransform RotatioinManual\n");
  const auto up = lastTransform(
      "fixture RotatioinManual\ndt 0.1\ndrag RotatioinManual 0 10\ntransform RotatioinManual\n");
  EXPECT_GT(-vec(right["forward"]).x, 0.1f) << "moves to the right";
  EXPECT_GT(-vec(up["forward"]).y, 0.1f) << "moves upwards";
}

TEST(DragRate, TheSameGestureTurnsLessAtAHigherFrameRate) {
  // 60 pixels of pointer movement a tenth of a second, at 60 and at 120 frames a second.
  const auto slow = lastTransform(
      "fixture RotatioinManual\ndt 0.016666667\ndrag RotatioinManual 10 0 6\n"
      "transform RotatioinManual\n");
  const auto fast = lastTransform(
      "fixture RotatioinManual\ndt 0.008333333\ndrag RotatioinManual 5 0 12\n"
      "transform RotatioinManual\n");
  EXPECT_TRUE(near(vec(slow["forward"]), forwardAfterYaw(20.0f)));
  EXPECT_TRUE(near(vec(fast["forward"]), forwardAfterYaw(10.0f)));
}

// Presses found through the main camera, 10 units behind the host (the screen is 1280 x 720;
// at a field of view of 60 degrees one unit at the host's depth is 62.35 pixels).
struct PressCase {
  const char* name;
  const char* lines;
  bool turns;  // whether the host RotatioinManual ends turned by a 20 degree vertical drag
};
// GoogleTest prints a case by this, not as a dump of its bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

const PressCase kPresses[] = {
    {"AtTheCentreLandsOnTheHost", "press-at 640 360 1 0 10\n", true},
    {"BesideTheShapeMisses", "press-at 720 360 1 0 10\n", false},
    {"InsideTheShapesEdge", "press-at 700 360 1 0 10\n", true},
    {"OffTheShapeNeverTurnsIt", "press-at 100 100 4 0 10\n", false},
    {"OrthographicCentre", "camera ortho 5\npress-at 640 360 1 0 10\n", true},
    {"OrthographicEdge", "camera ortho 5\npress-at 640 435 1 0 10\n", false},
    {"FromInsideTheShape", "camera at 0 0 0.5\npress-at 640 360 1 0 10\n", false},
    // The first touch as the pointer: a touch that comes down on the host drags it by its
    // movement (a quarter of a unit of the axes per pixel), one that came down beside it never
    // does, even when it then moves over it.
    {"TouchOnTheHost", "touch 0 began 640 360 0 0\nframe\ntouch 0 moved 640 400 0 40\nframe\n",
     true},
    {"TouchBesideThenOver",
     "touch 0 began 100 100 0 0\nframe\ntouch 0 moved 600 340 500 240\nframe\n"
     "touch 0 moved 640 380 40 40\nframe\ntouch 0 moved 640 420 0 40\nframe\n",
     false},
    {"TouchLiftedThenMoved",
     "touch 0 began 640 360 0 0\nframe\ntouch 0 ended 640 360 0 0\nframe\n"
     "touch 0 moved 640 400 0 40\nframe\n",
     false},
};

class Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Press, ReachesTheHostOnlyWhenItBeginsOnItsShape) {
  const PressCase& c = GetParam();
  const auto t = lastTransform(std::string("fixture RotatioinManual\ndt 0.1\ncamera at 0 0 -10\n") +
                               c.lines + "transform RotatioinManual\n");
  const glm::vec3 turned(0.0f, -kS20, kC20);
  EXPECT_TRUE(near(vec(t["forward"]), c.turns ? turned : kForward));
}

INSTANTIATE_TEST_SUITE_P(Points, Press, ::testing::ValuesIn(kPresses),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PressPicking, LandsOnTheNearestShownShape) {
  const std::string scene =
      "fixture RotatioinManual RotatioinManual\ndt 0.1\ncamera at 0 0 -10\n"
      "place RotatioinManual#1 0 0 -3\n";
  const auto near1 = testing_support::drive(
      scene + "press-at 640 360 1 10 0\ntransform RotatioinManual\ntransform RotatioinManual#1\n");
  ASSERT_EQ(near1.status, 0) << near1.err;
  const auto lines = near1.printed("transform");
  EXPECT_TRUE(near(vec(lines[0]["forward"]), kForward)) << "the farther one is behind";
  EXPECT_TRUE(near(vec(lines[1]["forward"]), forwardAfterYaw(20.0f)));

  const auto hidden = lastTransform(scene +
                                    "set RotatioinManual#1 off\npress-at 640 360 1 10 0\n"
                                    "transform RotatioinManual\n");
  EXPECT_TRUE(near(vec(hidden["forward"]), forwardAfterYaw(20.0f)))
      << "a hidden one is no obstacle";
}

}  // namespace
