// Name labels: the label goes where the main camera shows the host (in pixels from the
// bottom-left, with the depth in front of the camera), the host faces its point; and the
// projection stays finite whatever a pinch or the content does to the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "support/drive.hpp"
#include "viewing_support.hpp"

namespace {

using testing_support::drive;
using testing_support::Json;
using viewing_test::near;
using viewing_test::vec;

// On the default 1280 x 720 screen with a field of view of 60 degrees, one unit at depth d is
// 360 / (d tan 30°) pixels.
float pixelsPerUnit(float depth, float halfHeight = 360.0f) {
  return halfHeight / (depth * std::tan(viewing_test::radians(30.0f)));
}

struct LabelCase {
  const char* name;
  const char* lines;  // after the fixture, "camera at 0 0 -10" and the host placed at (1, 2, 0)
  glm::vec3 position;
};
// GoogleTest prints a case by this, not as a dump of its bytes.
void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.name;
}

const LabelCase kLabels[] = {
    {"InFront", "",
     glm::vec3(640.0f + pixelsPerUnit(10.0f), 360.0f + 2.0f * pixelsPerUnit(10.0f), 10.0f)},
    {"Orthographic", "camera ortho 5\n", glm::vec3(640.0f + 72.0f, 360.0f + 144.0f, 10.0f)},
    // Behind the camera the point lands mirrored through the centre, with a negative depth.
    {"BehindTheCamera", "camera at 0 0 10\n",
     glm::vec3(640.0f - pixelsPerUnit(10.0f), 360.0f - 2.0f * pixelsPerUnit(10.0f), -10.0f)},
    {"OffScreen", "place NamingObjects 100 0 0\n",
     glm::vec3(640.0f + 100.0f * pixelsPerUnit(10.0f), 360.0f, 10.0f)},
    {"PortraitScreen", "screen 720 1280\n",
     glm::vec3(360.0f + pixelsPerUnit(10.0f, 640.0f), 640.0f + 2.0f * pixelsPerUnit(10.0f, 640.0f),
               10.0f)},
    // Turned to face world right, the camera sees a point 10 units to its right straight ahead.
    {"TurnedCamera",
     "place /camera 0 0 -10 0 0.70710678 0 0.70710678\nplace NamingObjects 10 0 -10\n",
     glm::vec3(640.0f, 360.0f, 10.0f)},
    // A camera moved by a pinch in a frame carries the label in that same frame.
    {"CameraPinchedThisFrame",
     "add PinchZoom\ntouch 0 began 600 360 0 0\ntouch 1 began 680 360 0 0\nframe\n"
     "touch 0 moved 560 360 -40 0\ntouch 1 stationary 680 360 0 0\n",
     glm::vec3(640.0f + pixelsPerUnit(14.0f), 360.0f + 2.0f * pixelsPerUnit(14.0f), 14.0f)},
};

class Label : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Label, StandsWhereTheMainCameraSeesTheHost) {
  const LabelCase& c = GetParam();
  const auto r = drive(std::string("fixture NamingObjects\ndt 0.1\ncamera at 0 0 -10\n"
                                   "place NamingObjects 1 2 0\n") +
                       c.lines + "frame\nlabel NamingObjects.LabeledName\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(near(vec(r.last("label")["position"]), c.position, 2e-3f));
  EXPECT_TRUE(r.last("events")["events"].empty());
}

INSTANTIATE_TEST_SUITE_P(Cameras, Label, ::testing::ValuesIn(kLabels),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LabelOrder, FollowsThePinchedCameraWhicheverBehaviourComesFirst) {
  const std::string pinch =
      "dt 0.1\ncamera at 0 0 -10\ntouch 0 began 600 360 0 0\ntouch 1 began 680 360 0 0\nframe\n"
      "touch 0 moved 560 360 -40 0\ntouch 1 stationary 680 360 0 0\nframe\n"
      "label NamingObjects.LabeledName\n";
  const auto first = drive("fixture NamingObjects PinchZoom\n" + pinch);
  const auto last = drive("fixture PinchZoom NamingObjects\n" + pinch);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(last.status, 0) << last.err;
  EXPECT_FLOAT_EQ(first.last("label")["position"][2].get<float>(), 14.0f);
  EXPECT_EQ(first.last("label"), last.last("label"));
}

struct FacingCase {
  const char* name;
  const char* lines;  // after the fixture
  glm::vec3 forward, up, right;
};
// GoogleTest prints a case by this, not as a dump of its bytes.
void PrintTo(const FacingCase& c, std::ostream* os) {
  *os << c.name;
}

const FacingCase kFacings[] = {
    // Whatever it was turned to before.
    {"ThePointWithWorldUp",
     "place NamingObjects 3 0 0 0.5 0.5 0.5 0.5\nfield NamingObjects.lookAtPoint 0 0 0\n",
     glm::vec3(-1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)},
    {"APointBelowAndAhead", "place NamingObjects 0 3 -3\nfield NamingObjects.lookAtPoint 0 0 0\n",
     glm::vec3(0.0f, -0.70710678f, 0.70710678f), glm::vec3(0.0f, 0.70710678f, 0.70710678f),
     glm::vec3(1.0f, 0.0f, 0.0f)},
    // Straight behind, and up and behind: the turn about world up is half a turn.
    {"StraightBehind", "field NamingObjects.lookAtPoint 0 0 -5\n", glm::vec3(0.0f, 0.0f, -1.0f),
     glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(-1.0f, 0.0f, 0.0f)},
    {"AboveAndBehind", "field NamingObjects.lookAtPoint 0 4 -4\n",
     glm::vec3(0.0f, 0.70710678f, -0.70710678f), glm::vec3(0.0f, 0.70710678f, 0.70710678f),
     glm::vec3(-1.0f, 0.0f, 0.0f)},
    // Off to one side and below, turned from any start.
    {"RightAndBelow",
     "place NamingObjects 0 0 0 0 0.38268343 0 0.92387953\nfield NamingObjects.lookAtPoint 3 -4 "
     "0\n",
     glm::vec3(0.6f, -0.8f, 0.0f), glm::vec3(0.8f, 0.6f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f)},
    // Straight above, world up cannot be its up: it keeps its own right.
    {"StraightAbove", "field NamingObjects.lookAtPoint 0 10 0\n", glm::vec3(0.0f, 1.0f, 0.0f),
     glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(1.0f, 0.0f, 0.0f)},
    // A point where the host stands gives nothing to face: it stays as it was.
    {"ItsOwnPosition", "place NamingObjects 0 0 0 0 0.70710678 0 0.70710678\n",
     glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f)},
};

class Facing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(Facing, TurnsTheHostOnlyNeverMovesIt) {
  const FacingCase& c = GetParam();
  const auto r = drive(std::string("fixture NamingObjects\n") + c.lines +
                       "transform NamingObjects\nframe 2\ntransform NamingObjects\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto before = r.printed("transform").front();
  const auto t = r.last("transform");
  EXPECT_TRUE(near(vec(t["forward"]), c.forward));
  EXPECT_TRUE(near(vec(t["up"]), c.up));
  EXPECT_TRUE(near(vec(t["right"]), c.right));
  EXPECT_EQ(t["position"], before["position"]);
}

INSTANTIATE_TEST_SUITE_P(Points, Facing, ::testing::ValuesIn(kFacings),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LabelFaults, NoCameraOrNoLabelStopsTheStepBeforeTheTurn) {
  const std::string scene =
      "fixture NamingObjects\nplace NamingObjects 3 0 0\nfield NamingObjects.lookAtPoint 0 0 0\n";
  const auto noCamera =
      drive(scene +
            "strip /camera camera\nframe\nevents\nlabel NamingObjects.LabeledName\n"
            "transform NamingObjects\n");
  ASSERT_EQ(noCamera.status, 0) << noCamera.err;
  const auto faults = testing_support::ofKind(noCamera.last("events")["events"], "fault");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0]["in"], "NamingObjects.update");
  EXPECT_FALSE(faults[0].contains("slot"));
  EXPECT_EQ(noCamera.last("label")["position"], (Json{0.0, 0.0, 0.0})) << "the label stays";
  EXPECT_EQ(noCamera.last("transform")["forward"], (Json{0.0, 0.0, 1.0})) << "not turned";

  const auto noLabel =
      drive(scene + "clear NamingObjects.LabeledName\nframe\nevents\ntransform NamingObjects\n");
  ASSERT_EQ(noLabel.status, 0) << noLabel.err;
  const auto labelFaults = testing_support::ofKind(noLabel.last("events")["events"], "fault");
  ASSERT_EQ(labelFaults.size(), 1u);
  EXPECT_EQ(labelFaults[0]["slot"], "LabeledName");
  EXPECT_EQ(noLabel.last("transform")["forward"], (Json{0.0, 0.0, 1.0})) << "not turned";
}

// All labels of a frame are moved in one go; each still stands or falls alone: a label slot
// left empty is that label's fault, whose host is then not turned, and the others go on.
TEST(LabelFaults, AnEmptyLabelStopsOnlyItsOwnStep) {
  struct Faults : engine::Observer {
    std::vector<std::string> slots;
    void fault(std::string_view, std::string_view slot, std::string_view) override {
      slots.emplace_back(slot);
    }
  } faults;
  std::string objects = R"({"name": "Camera", "position": [0, 0, -10],
                            "camera": {"main": true}})";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    objects += R"(, {"name": "Label)" + n + R"(", "label": {"text": "Body )" + n + R"("}},
      {"name": "Body)" +
               n + R"(", "position": [)" + n + R"(, 1, 0],
       "behaviours": [{"class": "NamingObjects",
                       "slots": {"LabeledName": )" +
               (i == 17 ? "null" : "\"/Label" + n + "\"") +
               R"(}, "fields": {"lookAtPoint": [0, 1, -10]}}]})";
  }
  const auto scene =
      engine::parseScene(R"({"objects": [)" + objects + "]}", "labels.json", "labels", {});
  engine::Platform platform;
  engine::World world(platform, faults, nullptr);
  world.replaceScene(*scene);
  world.frame(1.0f / 60);
  EXPECT_EQ(faults.slots, (std::vector<std::string>{"LabeledName"}));
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    const engine::Object& body = *world.findPath("/Body" + n);
    const glm::vec3 forward = body.transform.rotation * engine::kWorldForward;
    if (i == 17) {
      EXPECT_TRUE(near(forward, engine::kWorldForward)) << "not turned";
      continue;
    }
    EXPECT_TRUE(near(forward, glm::normalize(glm::vec3(-i, 0.0f, -10.0f)))) << n;
    const glm::vec3 seen = world.findPath("/Label" + n)->label->position;
    EXPECT_NEAR(seen.x, 640.0f + static_cast<float>(i) * pixelsPerUnit(10.0f), 1e-2f) << n;
    EXPECT_NEAR(seen.y, 360.0f + pixelsPerUnit(10.0f), 1e-2f) << n;
    EXPECT_FLOAT_EQ(seen.z, 10.0f) << n;
  }
}

TEST(LabelHidden, KeepsItsLastPositionWhileTheHostIsHidden) {
  // The same camera move with the host shown moves the label, so what stays put stays for the
  // hiding.
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    const auto r = drive(std::string("fixture NamingObjects\ncamera at 0 0 -10\nframe\n"
                                     "label NamingObjects.LabeledName\n") +
                         (hidden ? "set NamingObjects off\n" : "") +
                         "camera at 5 5 -10\nframe 2\nlabel NamingObjects.LabeledName\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto& labels = r.printed("label");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0] == labels[1], hidden) << labels[0].dump() << " then " << labels[1].dump();
  }
}

// What an unbounded pinch, or the content, may leave in the camera: the label stays a finite
// point, and a size pinched back out of zero or below gives the usual projection again.
bool finite(const Json& position) {
  if (!position.is_array() || position.size() != 3) return false;
  for (const auto& v : position) {
    if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
  }
  return true;
}

TEST(DegenerateCamera, KeepsLabelsFinite) {
  const std::string scene = "fixture NamingObjects\ncamera at 0 0 -10\nplace NamingObjects 1 2 0\n";
  for (const char* camera :
       {"camera ortho 0", "camera ortho -3", "camera ortho 1e-30", "camera perspective 0",
        "camera perspective 180", "camera perspective 400", "camera perspective -60"}) {
    const auto r = drive(scene + camera + "\nframe\nlabel NamingObjects.LabeledName\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(finite(r.last("label")["position"])) << camera << ": " << r.last("label");
  }
  // On the camera's own plane.
  const auto onPlane =
      drive(scene + "place NamingObjects 1 0 -10\nframe\nlabel NamingObjects.LabeledName\n");
  EXPECT_TRUE(finite(onPlane.last("label")["position"])) << onPlane.last("label");
}

TEST(DegenerateCamera, AnOrthographicSizePinchedBelowZeroDrawsAtTheClosestZoomAndComesBack) {
  const std::string down = "touch 0 began 600 360 0 0\ntouch 1 began 680 360 0 0\nframe\n";
  const auto r = drive(
      "fixture PinchZoom NamingObjects\ndt 0.1\ncamera at 0 0 -10\ncamera ortho 5\n"
      "place NamingObjects 1 2 0\n" +
      down +
      "touch 0 moved 560 360 -40 0\ntouch 1 stationary 680 360 0 0\nframe\n"
      "touch 0 moved 520 360 -40 0\ntouch 1 stationary 680 360 0 0\nframe\n"
      "camera\nlabel NamingObjects.LabeledName\n"
      "touch 0 moved 560 360 40 0\ntouch 1 stationary 680 360 0 0\nframe\n"
      "touch 0 moved 600 360 40 0\ntouch 1 stationary 680 360 0 0\nframe\n"
      "camera\nlabel NamingObjects.LabeledName\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto cameras = r.printed("camera");
  const auto labels = r.printed("label");
  EXPECT_FLOAT_EQ(cameras[0]["camera"]["size"].get<float>(), -3.0f) << "the camera keeps it";
  // Drawn at the smallest size, 0.01: 36000 pixels a unit.
  EXPECT_TRUE(near(vec(labels[0]["position"]),
                   glm::vec3(640.0f + 36000.0f, 360.0f + 72000.0f, 10.0f), 1.0f));
  EXPECT_FLOAT_EQ(cameras[1]["camera"]["size"].get<float>(), 5.0f);
  EXPECT_TRUE(near(vec(labels[1]["position"]), glm::vec3(712.0f, 504.0f, 10.0f), 1e-3f));
}

}  // namespace
