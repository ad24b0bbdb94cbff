// Malformed and inconsistent scene files: each stops the load with one message naming the file,
// the place in it and what is wrong, and nothing of the scene is made.
#include <gtest/gtest.h>

#include "engine/scene_file.hpp"
#include "probe.hpp"
#include "support/drive.hpp"

namespace {

using testing_support::drive;
using testing_support::DriveOptions;
using testing_support::TempDir;

struct BadScene {
  const char* kind;
  const char* text;
  const char* place;  // expected in the message
  const char* what;   // expected in the message
};
// GoogleTest prints a case by this, not as a dump of its bytes.
void PrintTo(const BadScene& c, std::ostream* os) {
  *os << c.kind;
}

// Lists inside each other far deeper than any scene goes.
std::string deeplyNested() {
  return R"({"objects": [{"name": "A", "//": )" + std::string(100000, '[') +
         std::string(100000, ']') + "}]}";
}
const std::string kDeeplyNested = deeplyNested();

// Objects inside each other far deeper than any scene goes, as JSON objects and as a tree.
std::string deeplyNestedObjects() {
  std::string s = R"({"objects": [{"name": "A", "//": )";
  for (int i = 0; i < 2000; ++i) s += R"({"a": )";
  return s + "1" + std::string(2000, '}') + "}]}";
}
const std::string kDeeplyNestedObjects = deeplyNestedObjects();
std::string deepTree() {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < 70; ++i) s += R"({"name": "A", "children": [)";
  s += R"({"name": "A"})";
  for (int i = 0; i < 70; ++i) s += "]}";
  return s + "]}";
}
const std::string kDeepTree = deepTree();

const std::string kLongStyle =
    R"({"objects": [{"name": "A", "ui": {"style": ")" + std::string(5000, 'x') + R"("}}]})";

// Templates each using the next by their whole body, longer than any chain may be.
std::string longTemplateChain() {
  std::string templates;
  for (int i = 0; i < 40; ++i)
    templates +=
        R"("t)" + std::to_string(i) + R"(": {"use": "t)" + std::to_string(i + 1) + R"("}, )";
  return R"({"templates": {)" + templates + R"("t40": {"name": "N"}}, "objects": [{"use": "t0"}]})";
}
const std::string kLongTemplateChain = longTemplateChain();

// A chain of templates each using the next eight times: a small file of 8^8 objects, each
// template padded with a comment of `padding` bytes.
std::string templateChain(std::size_t padding) {
  std::string templates;
  for (int level = 0; level < 8; ++level) {
    std::string children;
    for (char c = 'a'; c < 'i'; ++c) {
      if (!children.empty()) children += ", ";
      children +=
          R"({"use": "t)" + std::to_string(level + 1) + R"(", "with": {"n": ")" + c + "\"}}";
    }
    templates += R"("t)" + std::to_string(level) + R"(": {"name": "${n}", "//": ")" +
                 std::string(padding, '.') + R"(", "children": [)" + children + "]}, ";
  }
  templates += R"("t8": {"name": "${n}"})";
  return R"({"templates": {)" + templates + R"(}, "objects": [{"use": "t0", "with": {"n": "r"}}]})";
}
const std::string kTemplateChain = templateChain(0);
const std::string kPaddedTemplateChain = templateChain(4000);

const BadScene kBadScenes[] = {
    {"syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2, column 16", "syntax error"},
    {"not an object", "[1, 2]", "/:", "holds one object"},
    {"no objects", "{}", "/:", "no \"objects\""},
    {"unknown top-level key", R"({"objects": [], "objekts": []})", "/objekts", "unknown key"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
     "unknown key \"colour\"; an object has name, active, position, rotation, scale, text,"},
    {"missing name", R"({"objects": [{"active": true}]})", "/objects/0", "no \"name\""},
    {"two objects at one path", R"({"objects": [{"name": "A"}, {"name": "A"}]})", "/objects/1/name",
     "a second object at path \"/A\""},
    {"wrong type of flag", R"({"objects": [{"name": "A", "active": "yes"}]})", "/objects/0/active",
     "expected true or false, found a text"},
    {"unknown class", R"({"objects": [{"name": "A", "behaviours": [{"class": "Nope"}]}]})",
     "/objects/0/behaviours/0/class", "unknown class \"Nope\""},
    {"unknown slot",
     R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "slots": {"z": "/A"}}]}]})",
     "/objects/0/behaviours/0/slots/z", "Probe has no slot \"z\""},
    {"slot path names no object",
     R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "slots": {"a": "/B"}}]}]})",
     "/objects/0/behaviours/0/slots/a", "no object at path \"/B\""},
    {"slot given a number",
     R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "slots": {"a": 3}}]}]})",
     "/objects/0/behaviours/0/slots/a", "expected a text, found a number"},
    {"unknown field",
     R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "fields": {"mood": 1}}]}]})",
     "/objects/0/behaviours/0/fields/mood", "no field \"mood\""},
    {"field of the wrong type",
     R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "fields": {"speed": "fast"}}]}]})",
     "/objects/0/behaviours/0/fields/speed", "expected a number, found a text"},
    {"unknown operation",
     R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe"}], "button": ["Probe.Fly"]}]})",
     "/objects/0/button/0", "Probe has no operation \"Fly\""},
    {"button to an animation-only operation",
     R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe"}], "button": ["Probe.Hidden"]}]})",
     "/objects/0/button/0", "not public"},
    {"operation of a class the scene lacks",
     R"({"objects": [{"name": "A", "button": ["Probe.Mark"]}]})", "/objects/0/button/0",
     "no Probe behaviour in the scene"},
    {"unknown template", R"({"objects": [{"use": "nothing"}]})", "/objects/0/use",
     "no template named \"nothing\""},
    {"templates in a cycle",
     R"({"templates": {"x": {"use": "y"}, "y": {"use": "x"}}, "objects": [{"use": "x"}]})",
     "/objects/0:", "template \"x\" uses itself: x \u2192 y \u2192 x"},
    {"templates in a cycle that starts further in",
     R"({"templates": {"ta": {"use": "tb"}, "tb": {"use": "tc"}, "tc": {"use": "tb"}},
         "objects": [{"name": "R", "children": [{"use": "ta"}]}]})",
     "/objects/0/children/0:", "template \"tb\" uses itself: tb \u2192 tc \u2192 tb"},
    {"template that uses itself among its children",
     R"({"templates": {"t": {"name": "T", "children": [{"use": "u"}]}, "u": {"use": "t"}},
         "objects": [{"use": "t"}]})",
     "/objects/0 (template \"t\")/children/0 (template \"u\")/children/0:",
     "template \"u\" uses itself: u \u2192 t \u2192 u"},
    {"template chain longer than any scene needs", kLongTemplateChain.c_str(), "/objects/0:",
     "templates use each other more than 16 deep: t0 \u2192 t1 \u2192 t2 \u2192 t3 \u2192 t4 "
     "\u2192 \u2026 \u2192 t16"},
    {"template parameter missing",
     R"({"templates": {"t": {"name": "${who}"}}, "objects": [{"use": "t"}]})",
     "/objects/0 (template \"t\")", "needs a value for \"who\""},
    {"fault inside a template",
     R"({"templates": {"t": {"name": "T", "active": 1}}, "objects": [{"use": "t"}]})",
     "/objects/0 (template \"t\")/active", "expected true or false"},
    // Hostile files: values the parser or a float cannot hold, nesting and growth without bound.
    {"number beyond any double", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
     "/objects/0/position/0:", "the number 1e999 is out of range"},
    {"number beyond any double as a key's value",
     R"({"objects": [{"name": "A", "camera": {"fov": -1e999}}]})",
     "/objects/0/camera/fov:", "out of range"},
    {"number beyond a float", R"({"objects": [{"name": "A", "scale": 1e39}]})",
     "/objects/0/scale:", "out of range"},
    {"integer beyond a float",
     R"({"objects": [{"name": "A", "behaviours": [{"class": "Probe", "fields": {"speed": 1000000000000000000000000000000000000000}}]}]})",
     "/objects/0/behaviours/0/fields/speed:", "out of range"},
    {"number beyond a float in a rotation",
     R"({"objects": [{"name": "A", "rotation": [0, 0, 0, 1e300]}]})",
     "/objects/0/rotation/3:", "out of range"},
    {"lists nested without end", kDeeplyNested.c_str(),
     "/objects/0/~1~1/0/0/0/\u2026246 more\u2026/0/0/0/0:",
     "lists and objects are nested more than 256 deep"},
    {"objects nested without end", kDeeplyNestedObjects.c_str(),
     "/objects/0/~1~1/a/a/a/\u2026246 more\u2026/a/a/a/a:", "nested more than 256 deep"},
    {"tree nested without end", kDeepTree.c_str(), "/objects/0/children/0/children/0/\u2026",
     "objects are nested more than 64 deep"},
    {"template chain that multiplies objects", kTemplateChain.c_str(), "(template \"t",
     "the scene holds more than 20000 objects"},
    {"template chain that multiplies values", kPaddedTemplateChain.c_str(), "(template \"t",
     "templates make more than"},
    {"template text that doubles at every use",
     R"({"templates": {"t": {"name": "${n}", "text": "${s}", "children": [
        {"use": "t", "with": {"n": "x", "s": "${s}${s}"}}]}},
      "objects": [{"use": "t", "with": {"n": "x", "s": "0123456789abcdef"}}]})",
     "(template \"t\")", "makes a text longer than"},
    {"object that is not an object", R"({"objects": [5]})",
     "/objects/0:", "described by an object, not a number"},
    {"template name that is not a text", R"({"objects": [{"use": 5}]})",
     "/objects/0/use:", "\"use\" names a template"},
    {"children that are not a list", R"({"objects": [{"name": "A", "children": {"name": "B"}}]})",
     "/objects/0/children:", "must be a list"},
    {"template that is not an object",
     R"({"templates": {"t": "${v}"}, "objects": [{"use": "t", "with": {"v": [1]}}]})",
     "/objects/0 (template \"t\")", "described by an object, not a list"},
    {"name that is not valid UTF-8", "{\"objects\": [{\"name\": \"\xff\xfe\"}]}", "line 1",
     "ill-formed UTF-8"},
    {"style no one draws",
     R"({"objects": [{"name": "A", "ui": {"size": [10, 10], "style": "primray"}}]})",
     "/objects/0/ui/style:", "no style \"primray\"; styles are title, subtitle, heading,"},
    {"style with a name longer than any", kLongStyle.c_str(),
     "/objects/0/ui/style:", "no style \"xxxxxxxxxxxxxxxx...\"; styles are"},
    {"style that is not a text", R"({"objects": [{"name": "A", "ui": {"style": 3}}]})",
     "/objects/0/ui/style:", "expected a text, found a number"},
    {"key holding a line break", R"({"objects": [{"name": "A", "x\ny": 1}]})",
     "/objects/0/x\\ny:", "unknown key \"x\\ny\""},
};

class BadSceneFile : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneFile, StopsTheStartWithOneClearMessageAndExitStatus2) {
  const BadScene& c = GetParam();
  TempDir content;
  content.write("scenes/Bad.json", c.text);
  DriveOptions options;
  options.content = content.path();
  const auto r = drive("start Bad\nscene\n", options);
  EXPECT_EQ(r.status, 2) << c.kind;
  EXPECT_TRUE(r.lines.empty()) << c.kind << ": nothing after the bad line runs";
  const std::string file = content.file("scenes/Bad.json");
  EXPECT_NE(r.err.find("orrery drive: line 1: " + file + ": "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(c.place), std::string::npos) << c.kind << ": " << r.err;
  EXPECT_NE(r.err.find(c.what), std::string::npos) << c.kind << ": " << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
  // However deep the fault, the place and what is wrong stay short (the style fault's list of
  // every style is the longest).
  const auto after = r.err.find(file + ": ");
  ASSERT_NE(after, std::string::npos) << r.err;
  EXPECT_LT(r.err.size() - after - file.size(), 240u) << c.kind << ": " << r.err;
}

// The same template twice in a chain is no cycle where what it is given differs.
TEST(SceneFile, ATemplateUsedAgainWithOtherValuesIsNoCycle) {
  TempDir content;
  content.write("scenes/Pick.json", R"({"templates": {
      "pick": {"use": "${next}", "with": {"next": "leaf"}},
      "leaf": {"name": "${next}"}},
    "objects": [{"use": "pick", "with": {"next": "pick"}}]})");
  DriveOptions options;
  options.content = content.path();
  const auto r = drive("start Pick\nobjects\n", options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.last("objects").dump().find("/leaf"), std::string::npos) << r.last("objects");
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadSceneFile, ::testing::ValuesIn(kBadScenes), [](const auto& p) {
  std::string n = p.param.kind;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

TEST(SceneFile, ABadSceneLoadedDuringARunFailsWholeAndTheCurrentSceneStays) {
  TempDir content;
  content.write("scenes/Good.json",
                R"({"objects": [{"name": "Host", "behaviours": [{"class": "Probe"}]}]})");
  content.write("scenes/Bad.json", R"({"objects": [{"name": "X"}, {"name": "Y", "active": 2}]})");
  DriveOptions options;
  options.content = content.path();
  // The probe's LoadThenShowA asks for "Other": give it a bad one.
  content.write("scenes/Other.json",
                R"({"objects": [{"name": "Half"}, {"name": "Y", "active": 2}]})");
  const auto r = drive("start Good\npress Probe.LoadThenShowA\nscene\nobjects\nevents\n", options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("scene")["scene"], "Good");
  EXPECT_EQ(r.last("objects")["objects"].size(), 1u) << "nothing of the bad scene was made";
  const auto failed = testing_support::ofKind(r.events(), "load-failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0]["scene"], "Other");
  EXPECT_NE(r.err.find("Other.json: /objects/1/active"), std::string::npos) << r.err;
}

TEST(SceneFile, AFaultInASharedTemplateFileNamesThatFileAndThePlaceInIt) {
  TempDir content;
  content.write("templates/huge.json", R"({"name": "H", "position": [0, 1e999, 0]})");
  content.write("scenes/T.json", R"({"objects": [{"use": "huge"}]})");
  DriveOptions options;
  options.content = content.path();
  const auto r = drive("start T\nscene\n", options);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "orrery drive: line 1: " + content.file("templates/huge.json") +
                       ": /position/1: the number 1e999 is out of range\n");
}

TEST(SceneFile, AFileTooLargeIsRefusedWithoutBeingRead) {
  TempDir content;
  content.write("scenes/Big.json",
                R"({"objects": [{"name": "A", "//": ")" + std::string(17 << 20, '.') + "\"}]}");
  DriveOptions options;
  options.content = content.path();
  const auto r = drive("start Big\n", options);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "orrery drive: line 1: " + content.file("scenes/Big.json") +
                       ": /: the file is larger than 16 MiB\n");
}

TEST(SceneFile, LargeFiniteNumbersAreKeptAndALargeRotationStillTurnsRight) {
  TempDir content;
  content.write("scenes/T.json", R"({"objects": [{"name": "A", "position": [3e38, -1e-300, 0],
    "rotation": [3e38, 3e38, 3e38, 3e38]}]})");
  DriveOptions options;
  options.content = content.path();
  const auto r = drive("start T\ntransform /A\n", options);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto& t = r.last("transform");
  EXPECT_FLOAT_EQ(t["position"][0].get<float>(), 3e38f);
  EXPECT_EQ(t["position"][1].get<float>(), 0.0f) << "a number too small for a float is zero";
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(t["rotation"][i].get<float>(), 0.5f, 1e-6f) << i;
}

TEST(SceneFile, TemplatesFillParametersAndAddTheirChildrenBeforeTheObjectsOwn) {
  TempDir content;
  content.write(
      "templates/panel.json",
      R"({"name": "${name}", "active": "${active}", "children": [{"name": "Title", "text": "${title}"}]})");
  content.write("scenes/T.json", R"({"objects": [
    {"use": "panel", "with": {"name": "Mars", "title": "The red planet", "active": false},
     "children": [{"name": "Extra"}]}]})");
  DriveOptions options;
  options.content = content.path();
  const auto r = drive("start T\nobjects\n", options);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto objects = r.last("objects")["objects"];
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0]["path"], "/Mars");
  EXPECT_EQ(objects[0]["active"], false) << "a whole-string parameter keeps its type";
  EXPECT_EQ(objects[1]["path"], "/Mars/Title");
  EXPECT_EQ(objects[2]["path"], "/Mars/Extra");
}

TEST(SceneFile, EveryShippedSceneIsSound) {
  engine::SceneLibrary library(ORRERY_CONTENT_DIR);
  const auto names = library.sceneNames();
  EXPECT_FALSE(names.empty());
  for (const auto& name : names) {
    EXPECT_NO_THROW(library.load(name)) << name;
  }
}

}  // namespace
