// The driver's viewing commands: what they print, and the lines they refuse.
#include <gtest/gtest.h>

#include "support/drive.hpp"
#include "viewing_support.hpp"

namespace {

using testing_support::drive;
using testing_support::driveBinary;
using testing_support::Json;

struct BadLine {
  const char* kind;
  const char* line;
  const char* what;
};
// GoogleTest prints a case by this, not as a dump of its bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.kind;
}

const BadLine kBadLines[] = {
    {"unknown touch phase", "touch 0 sideways 1 2 3 4", "PHASE is began, moved"},
    {"short touch", "touch 0 began 1 2 3", "usage: touch I PHASE X Y DX DY"},
    {"touch twice in a frame", "touch 1 began 1 2 0 0\ntouch 1 moved 1 2 0 0", "already given"},
    {"empty screen", "screen 0 720", "at least 1 pixel"},
    {"zero rotation", "place MercuryRotate 1 2 3 0 0 0 0", "unit quaternion"},
    {"place without z", "place MercuryRotate 1 2", "usage: place REF"},
    {"half a press-at movement", "press-at 1 2 3 4", "usage: press-at"},
    {"camera kind without value", "camera ortho", "usage: camera"},
    {"unknown camera word", "camera zoom 3", "usage: camera"},
    {"no main camera to set", "strip /camera camera\ncamera ortho 3", "no main camera"},
    {"label of an object without one", "label MercuryRotate", "has no text label"},
    {"drag by a word", "drag MercuryRotate x 0", "DX must be a number"},
    {"pointer-down on an unknown class", "pointer-down Nope", "no behaviour class named"},
    {"transform of an unknown path", "transform /nowhere", "no object at path"},
};

class BadViewingLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadViewingLine, StopsWithStatus2) {
  const BadLine& c = GetParam();
  const auto r = drive(std::string("fixture MercuryRotate\n") + c.line + "\nscene\n");
  EXPECT_EQ(r.status, 2) << c.kind;
  EXPECT_NE(r.err.find(c.what), std::string::npos) << c.kind << ": " << r.err;
  EXPECT_TRUE(r.printed("scene").empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadViewingLine, ::testing::ValuesIn(kBadLines), [](const auto& p) {
  std::string n = p.param.kind;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

// What the content may set on each viewing class: its public fields and slots, in declaration
// order. Everything else is the behaviour's own state and never the content's.
struct Declared {
  const char* cls;
  const char* described;  // the line `describe CLASS` prints
};

const Declared kDeclared[] = {
    {"EarthRotation", R"({"describe":"EarthRotation","slots":[],"fields":[],"ops":[]})"},
    {"MercuryRotate",
     R"({"describe":"MercuryRotate","slots":[],"fields":["rotSpeed","rotX","rotY"],"ops":[]})"},
    {"OnlyRotation",
     R"({"describe":"OnlyRotation","slots":[],"fields":["rotSpeed","rotX"],"ops":[]})"},
    {"RotationReverse",
     R"({"describe":"RotationReverse","slots":[],"fields":["rotSpeed"],"ops":[]})"},
    {"RotatioinManual",
     R"({"describe":"RotatioinManual","slots":[],"fields":["rotSpeed"],"ops":[]})"},
    {"ClampedPinchZoom",
     R"({"describe":"ClampedPinchZoom","slots":[],)"
     R"("fields":["perspectiveZoomSpeed","orthoZoomSpeed","rotSpeed"],"ops":[]})"},
    {"PinchZoom", R"({"describe":"PinchZoom","slots":[],"fields":[],"ops":[]})"},
    {"NamingObjects",
     R"({"describe":"NamingObjects","slots":["LabeledName"],"fields":["lookAtPoint"],"ops":[]})"},
};

TEST(ViewingClasses, DeclareOnlyWhatTheContentMaySet) {
  for (const Declared& c : kDeclared) {
    const auto r = drive(std::string("describe ") + c.cls + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.last("describe"), Json::parse(c.described)) << c.cls;
  }
}

TEST(ViewingCommands, PrintTheCameraTransformsAndLabels) {
  const auto r = drive(
      "fixture NamingObjects\ncamera\nplace NamingObjects 1 2 3 0 0 0 2\n"
      "transform NamingObjects.LabeledName\ncamera perspective 45\ncamera at 4 5 6\ncamera\n"
      "strip /camera camera\ncamera\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto cameras = r.printed("camera");
  EXPECT_EQ(cameras[0], Json::parse(R"({"camera":{"orthographic":false,"size":5.0,"fov":60.0,
      "position":[0.0,0.0,0.0],"rotation":[0.0,0.0,0.0,1.0]}})"));
  EXPECT_EQ(cameras[1]["camera"]["fov"], 45.0);
  EXPECT_EQ(cameras[1]["camera"]["position"], (Json{4.0, 5.0, 6.0}));
  EXPECT_EQ(cameras[2], Json::parse(R"({"camera":null})")) << "no main camera is no error";
  // The label's object is the host's child: its world position comes through the host.
  EXPECT_EQ(r.last("transform"), Json::parse(R"({"transform":"NamingObjects.LabeledName",
      "position":[1.0,2.0,3.0],"rotation":[0.0,0.0,0.0,1.0],"right":[1.0,0.0,0.0],
      "up":[0.0,1.0,0.0],"forward":[0.0,0.0,1.0]})"));
}

TEST(ViewingCommands, TheScreenSizeCarriesOverToTheNextRun) {
  const auto r = drive(
      "screen 720 1280\nfixture NamingObjects\ncamera at 0 0 -10\nframe\n"
      "label NamingObjects.LabeledName\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("label")["position"], (Json{360.0, 640.0, 10.0}));
}

TEST(ViewingCommands, TheBinaryDragsAndLabelsAsTheDriverDoes) {
  const std::string script =
      "fixture RotatioinManual NamingObjects\ndt 0.1\ncamera at 0 0 -10\n"
      "press-at 640 360 2 10 0\nplace NamingObjects 1 2 0\nframe\ntransform RotatioinManual\n"
      "label NamingObjects.LabeledName\n";
  const auto inProcess = drive(script);
  const auto binary = driveBinary(script);
  ASSERT_EQ(binary.status, 0) << binary.err;
  EXPECT_EQ(binary.lines, inProcess.lines);
  EXPECT_TRUE(viewing_test::near(viewing_test::vec(binary.last("transform")["forward"]),
                                 viewing_test::forwardAfterYaw(40.0f)));
}

}  // namespace
