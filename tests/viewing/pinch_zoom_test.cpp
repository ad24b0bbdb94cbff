// Pinch zoom on the main camera: PinchZoom's remembered distance and unbounded, opposite senses
// on the two camera kinds; ClampedPinchZoom's one-frame distance change and its bounds.
#include <gtest/gtest.h>

#include "support/drive.hpp"
#include "viewing_support.hpp"

namespace {

using testing_support::drive;
using testing_support::Json;
using viewing_test::near;
using viewing_test::vec;

// Two fingers 80 pixels apart touch down; then finger 0 moves 40 pixels away (spreading to
// 120). At a frame time of 0.1 s PinchZoom changes the camera by (80 - 120) x 0.1 = -4.
const char* const kDown = "touch 0 began 600 360 0 0\ntouch 1 began 680 360 0 0\nframe\n";
const char* const kSpread = "touch 0 moved 560 360 -40 0\ntouch 1 stationary 680 360 0 0\nframe\n";

struct ZoomCase {
  const char* name;
  const char* cls;
  std::string lines;  // after the fixture and "dt 0.1"
  bool orthographic;
  float value;  // the size (orthographic) or the field of view
  glm::vec3 position;
  const char* setup = "";  // before the pinch: where the camera stands
};
// GoogleTest prints a case by this, not as a dump of its bytes.
void PrintTo(const ZoomCase& c, std::ostream* os) {
  *os << c.name;
}

// The camera before and after the lines.
std::pair<Json, Json> cameraAround(const std::string& cls, const std::string& setup,
                                   const std::string& lines) {
  const auto r = drive("fixture " + cls + "\ndt 0.1\n" + setup + "camera\n" + lines + "camera\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const auto cameras = r.printed("camera");
  return {cameras.front()["camera"], cameras.back()["camera"]};
}

const glm::vec3 kOrigin(0.0f);

const ZoomCase kZooms[] = {
    // PinchZoom: spreading moves a perspective camera backward but shrinks an orthographic size.
    {"PinchSpreadMovesPerspectiveBack", "PinchZoom", std::string(kDown) + kSpread, false, 60.0f,
     glm::vec3(0.0f, 0.0f, -4.0f)},
    {"PinchSpreadShrinksOrthographic", "PinchZoom",
     std::string("camera ortho 5\n") + kDown + kSpread, true, 1.0f, kOrigin},
    {"PinchTogetherMovesForwardThroughTheModel", "PinchZoom",
     "camera at 0 0 -5\ntouch 0 began 560 360 0 0\ntouch 1 began 680 360 0 0\nframe\n"
     "touch 0 moved 600 360 40 0\ntouch 1 stationary 680 360 0 0\nframe\n"
     "touch 0 moved 640 360 40 0\ntouch 1 stationary 680 360 0 0\nframe\n",
     false, 60.0f, glm::vec3(0.0f, 0.0f, 3.0f)},
    {"PinchHasNoBound", "PinchZoom",
     std::string("camera ortho 5\n") + kDown + kSpread +
         "touch 0 moved 520 360 -40 0\ntouch 1 stationary 680 360 0 0\nframe\n",
     true, -3.0f, kOrigin},
    // The change is counted from the last distance remembered, not from frames that moved
    // nothing: here the fingers stood at 100 pixels in between.
    {"PinchRemembersTheLastChange", "PinchZoom",
     std::string(kDown) +
         "touch 0 stationary 580 360 0 0\ntouch 1 stationary 680 360 0 0\nframe\n" + kSpread,
     false, 60.0f, glm::vec3(0.0f, 0.0f, -4.0f)},
    // A finger touching down takes the distance afresh: 200, then 240: -4 again, not -12.
    {"PinchNewFingerRemembersAfresh", "PinchZoom",
     std::string(kDown) + kSpread +
         "touch 0 stationary 560 360 0 0\ntouch 1 began 760 360 0 0\nframe\n"
         "touch 0 moved 520 360 -40 0\ntouch 1 stationary 760 360 0 0\nframe\n",
     false, 60.0f, glm::vec3(0.0f, 0.0f, -8.0f)},
    {"PinchDownWhileTheOtherMovesOnlyRemembers", "PinchZoom",
     std::string(kDown) + "touch 0 moved 560 360 -40 0\ntouch 1 began 680 360 0 0\nframe\n", false,
     60.0f, kOrigin},
    {"PinchStillFingersChangeNothing", "PinchZoom",
     "touch 0 stationary 600 360 0 0\ntouch 1 stationary 680 360 0 0\nframe\n", false, 60.0f,
     kOrigin},
    {"PinchThreeFingers", "PinchZoom",
     "touch 0 began 600 360 0 0\ntouch 1 began 680 360 0 0\ntouch 2 began 700 300 0 0\nframe\n"
     "touch 0 moved 560 360 -40 0\ntouch 1 stationary 680 360 0 0\n"
     "touch 2 stationary 700 300 0 0\nframe\n",
     false, 60.0f, kOrigin},
    {"PinchScalesWithFrameTime", "PinchZoom",
     std::string(kDown) + "touch 0 moved 560 360 -40 0\ntouch 1 stationary 680 360 0 0\n"
                          "frame 1 0.05\n",
     false, 60.0f, glm::vec3(0.0f, 0.0f, -2.0f)},
    // The move is along the camera's own forward: turned to face world right, it backs off
    // towards world left.
    {"PinchMovesAlongTheCamerasForward", "PinchZoom", std::string(kDown) + kSpread, false, 60.0f,
     glm::vec3(-4.0f, 0.0f, 0.0f), "place /camera 0 0 0 0 0.70710678 0 0.70710678\n"},

    // ClampedPinchZoom: the distance one frame earlier is worked out from the movement (80
    // then 120: m = -40); spreading zooms in on both kinds.
    {"ClampedSpreadShrinksOrthographic", "ClampedPinchZoom",
     std::string("camera ortho 5\n") + kSpread, true, 3.0f, kOrigin},
    {"ClampedTogetherGrowsOrthographic", "ClampedPinchZoom",
     "camera ortho 5\ntouch 0 moved 600 360 40 0\ntouch 1 stationary 680 360 0 0\nframe\n", true,
     7.0f, kOrigin},
    {"ClampedSpreadNarrowsTheView", "ClampedPinchZoom", kSpread, false, 58.0f, kOrigin},
    {"ClampedLowerOrthographicBound", "ClampedPinchZoom",
     std::string("camera ortho 5\nfield ClampedPinchZoom.orthoZoomSpeed 10\n") + kSpread, true,
     0.5f, kOrigin},
    {"ClampedUpperOrthographicBound", "ClampedPinchZoom",
     "camera ortho 5\nfield ClampedPinchZoom.orthoZoomSpeed 10\n"
     "touch 0 moved 600 360 40 0\ntouch 1 stationary 680 360 0 0\nframe\n",
     true, 14.5f, kOrigin},
    {"ClampedLowerViewBound", "ClampedPinchZoom",
     std::string("field ClampedPinchZoom.perspectiveZoomSpeed 100\n") + kSpread, false, 10.0f,
     kOrigin},
    {"ClampedUpperViewBound", "ClampedPinchZoom",
     "field ClampedPinchZoom.perspectiveZoomSpeed 100\n"
     "touch 0 moved 600 360 40 0\ntouch 1 stationary 680 360 0 0\nframe\n",
     false, 150.0f, kOrigin},
    {"ClampedPullsALargeSizeInside", "ClampedPinchZoom",
     "camera ortho 20\ntouch 0 stationary 600 360 0 0\ntouch 1 stationary 680 360 0 0\nframe\n",
     true, 14.5f, kOrigin},
    {"ClampedPullsASmallSizeInside", "ClampedPinchZoom",
     "camera ortho 0.1\ntouch 0 stationary 600 360 0 0\ntouch 1 stationary 680 360 0 0\nframe\n",
     true, 0.5f, kOrigin},
    {"ClampedPullsANarrowViewInside", "ClampedPinchZoom",
     "camera perspective 5\ntouch 0 stationary 600 360 0 0\ntouch 1 stationary 680 360 0 0\n"
     "frame\n",
     false, 10.0f, kOrigin},
    {"ClampedPullsAWideViewInside", "ClampedPinchZoom",
     "camera perspective 170\ntouch 0 stationary 600 360 0 0\ntouch 1 stationary 680 360 0 0\n"
     "frame\n",
     false, 150.0f, kOrigin},
    {"ClampedIgnoresPhases", "ClampedPinchZoom",
     "camera ortho 5\ntouch 0 began 560 360 -40 0\ntouch 1 ended 680 360 0 0\nframe\n", true, 3.0f,
     kOrigin},
    {"ClampedThreeFingers", "ClampedPinchZoom",
     "camera ortho 20\ntouch 0 moved 560 360 -40 0\ntouch 1 stationary 680 360 0 0\n"
     "touch 2 stationary 700 300 0 0\nframe\n",
     true, 20.0f, kOrigin},
    {"ClampedOneFinger", "ClampedPinchZoom",
     "camera ortho 20\ntouch 0 moved 560 360 -40 0\nframe\n", true, 20.0f, kOrigin},
    {"ClampedScalesWithFrameTime", "ClampedPinchZoom",
     "camera ortho 5\ntouch 0 moved 560 360 -40 0\ntouch 1 stationary 680 360 0 0\nframe 1 0.05\n",
     true, 4.0f, kOrigin},
};

class Zoom : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(Zoom, ChangesTheMainCameraAsThePinchSays) {
  const ZoomCase& c = GetParam();
  const auto [before, camera] = cameraAround(c.cls, c.setup, c.lines);
  EXPECT_EQ(camera["orthographic"].get<bool>(), c.orthographic);
  EXPECT_NEAR(camera[c.orthographic ? "size" : "fov"].get<float>(), c.value, 1e-5f);
  EXPECT_TRUE(near(vec(camera["position"]), c.position));
  EXPECT_EQ(camera["rotation"], before["rotation"]) << "never turns the camera";
}

INSTANTIATE_TEST_SUITE_P(Pinches, Zoom, ::testing::ValuesIn(kZooms),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ZoomWithoutMainCamera, FaultsOnlyInFramesThatReachTheCamera) {
  for (const char* cls : {"PinchZoom", "ClampedPinchZoom"}) {
    const auto r = drive(std::string("fixture ") + cls +
                         "\nstrip /camera camera\ntouch 0 moved 560 360 -40 0\nframe\nevents\n" +
                         kDown + "events\n" + kSpread + kSpread + "events\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = r.printed("events");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0]["events"].empty()) << cls << ": one finger never reaches the camera";
    const auto faults = testing_support::ofKind(lines[2]["events"], "fault");
    ASSERT_EQ(faults.size(), 2u) << cls << ": one fault a pinching frame";
    EXPECT_EQ(faults[0]["in"], std::string(cls) + ".update");
    EXPECT_FALSE(faults[0].contains("slot"));
  }
}

}  // namespace
