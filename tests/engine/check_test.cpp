// `orrery check` validates a content folder: every scene loads, and nothing the app would stumble
// on at run time is left in it. Each kind of fault has a small bad folder of its own here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/drive.hpp"

namespace {

namespace fs = std::filesystem;

struct Run {
  int status;
  std::string out;
};

Run check(const std::string& content, const std::string& assets = "") {
  std::string cmd = std::string(ORRERY_BINARY) + " check --content " + content;
  if (!assets.empty()) cmd += " --assets " + assets;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A content folder with the shipped templates and the scenes a case writes, and an assets
// folder beside it.
struct BadContent {
  testing_support::TempDir dir;
  BadContent() {
    const fs::path to = fs::path(dir.path()) / "content";
    fs::create_directories(to);
    fs::copy(fs::path(ORRERY_CONTENT_DIR) / "templates", to / "templates",
             fs::copy_options::recursive);
    fs::create_directories(fs::path(dir.path()) / "assets");
  }
  void write(const std::string& name, const std::string& text) {
    dir.write("content/" + name, text);
  }
  Run check() const { return ::check(dir.file("content"), dir.file("assets")); }
  std::string scene(const std::string& name) const {
    return dir.file("content/scenes/" + name + ".json");
  }
};

TEST(Check, ReportsEveryBadSceneAndFailsWithStatus2) {
  testing_support::TempDir content;
  content.write("scenes/Good.json", R"({"objects": [{"name": "A"}]})");
  content.write("scenes/Bad1.json", R"({"objects": [{"name": "A", "active": 0}]})");
  content.write("scenes/Bad2.json", "{");
  content.write("scenes/Bad3.json",
                R"({"objects": [{"name": "A", "button": ["MainMenu.NoSuchOp"],
                                 "behaviours": [{"class": "MainMenu"}]}]})");
  const auto r = check(content.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Bad1.json: /objects/0/active"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Bad2.json: parse error at line 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Bad3.json: /objects/0/button/0: MainMenu has no operation \"NoSuchOp\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("1 of 4 scenes sound"), std::string::npos) << r.out;
}

TEST(Check, AHostileSceneIsOneLineAndTheOthersAreStillChecked) {
  testing_support::TempDir content;
  content.write("scenes/A.json", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})");
  content.write("scenes/B.json", R"({"objects": [{"name": "B", "scale": [1, 1e300, 1]}]})");
  content.write("scenes/C.json", "{\"objects\": [{\"name\": \"\xc3\x28\"}]}");
  content.write("scenes/D.json", R"({"objects": [{"name": "D"}]})");
  const auto r = check(content.path());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find(content.file("scenes/A.json") +
                       ": /objects/0/position/0: the number 1e999 is out of range\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(content.file("scenes/B.json") +
                       ": /objects/0/scale/1: the number 1e+300 is out of range\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(content.file("scenes/C.json") + ": parse error at line 1"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("D: 1 objects\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 of 4 scenes sound"), std::string::npos) << r.out;
}

TEST(Check, WarnsWhereAMusicHolderIsNotARootAndStillPasses) {
  testing_support::TempDir content;
  content.write("scenes/Menu.json", R"({"objects": [{"name": "Canvas", "children": [
    {"name": "Music", "behaviours": [{"class": "MusicOnOff"}]}]},
    {"name": "Root", "behaviours": [{"class": "MusicOnOff"}]}]})");
  const auto r = check(content.path());
  // A one-scene content lacks the scenes the code loads (findings of their own); the holder
  // below another object is only a warning.
  const std::string warning = "orrery check: warning: " + content.file("scenes/Menu.json") +
                              ": /Canvas/Music: MusicOnOff keeps its object across scene loads";
  EXPECT_NE(r.out.find(warning), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("warning", r.out.find(warning) + warning.size()), std::string::npos)
      << "a holder that is a root is not warned of: " << r.out;
  EXPECT_NE(r.out.find("1 of 1 scenes sound"), std::string::npos) << r.out;
}

TEST(Check, TheShippedContentIsSound) {
  const auto r = check(ORRERY_CONTENT_DIR);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("0 findings"), std::string::npos) << r.out;
}

// A body's card is laid out with each body's own texts: one too long for the screen is named
// with the body whose card it is, and a short one beside it is sound.
TEST(Check, LaysOutTheCardOfEveryBodyWithItsOwnText) {
  BadContent content;
  std::string tooLong;
  for (int i = 0; i < 150; ++i) tooLong += "A paragraph that goes on and on. ";
  auto spot = [](const std::string& name, const std::string& text) {
    return R"({"use": "bodySpot", "with": {"name": ")" + name + R"(", "body": "/)" + name +
           R"(", "title": ")" + name +
           R"(", "circles": "Circles the Sun", "record": "", "text": ")" + text +
           R"(", "reading": ""}})";
  };
  content.write("scenes/Cards.json",
                R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "camera": {"main": true, "fov": 40}},
    {"name": "Short", "active": false, "position": [-2, 0, 0], "model": {"mesh": "sphere", "material": "moon"}},
    {"name": "Long", "active": false, "position": [2, 0, 0], "model": {"mesh": "sphere", "material": "moon"}},
    {"name": "BodySpots", "ui": {"anchor": "fill", "blocks": false}, "children": [)" +
                    spot("Short", "A short paragraph.") + ", " + spot("Long", tooLong) + R"(]},
    {"use": "bodyCard", "with": {"spots": "/BodySpots"}}
  ]})");
  const auto r = content.check();
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("with the card of /BodySpots/Long showing"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("with the card of /BodySpots/Short showing"), std::string::npos) << r.out;
}

// Bodies drawn close together on a phone share their fingers' squares, each pressed where it is
// nearer than the other, and that is sound; a body whose centre lies under a control cannot be
// pressed there, and is named.
TEST(Check, TargetsOverCloseBodiesAreSoundAndOneUnderAControlIsNamed) {
  BadContent content;
  auto spot = [](const std::string& name) {
    return R"({"use": "bodySpot", "with": {"name": ")" + name + R"(", "body": "/)" + name +
           R"(", "title": ")" + name +
           R"(", "circles": "Circles the Sun", "record": "", "text": "A short paragraph.", "reading": ""}})";
  };
  content.write("scenes/Close.json",
                R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "camera": {"main": true, "fov": 40}},
    {"name": "Near", "position": [0, 0, 0], "model": {"mesh": "sphere", "material": "moon"}},
    {"name": "Nearer", "position": [0.3, 0, 0], "model": {"mesh": "sphere", "material": "moon"}},
    {"name": "Hidden", "position": [0, 2.5, 0], "model": {"mesh": "sphere", "material": "moon"}},
    {"name": "BodySpots", "ui": {"anchor": "fill", "blocks": false}, "children": [)" +
                    spot("Near") + ", " + spot("Nearer") + ", " + spot("Hidden") + R"(]},
    {"name": "Strip", "text": "Strip", "button": [],
     "ui": {"anchor": [0, 0.75, 1, 0.95], "style": "button"}},
    {"use": "bodyCard", "with": {"spots": "/BodySpots"}}
  ]})");
  const auto r = content.check();
  EXPECT_EQ(r.out.find("/BodySpots/Near:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("/BodySpots/Nearer:"), std::string::npos) << r.out;
  EXPECT_NE(
      r.out.find("/BodySpots/Hidden: at 390x844@3 at the start: is under /Strip at its centre"),
      std::string::npos)
      << r.out;
}

// A model view framed for a wider screen: on a phone a body cut by the screen's side is named,
// though its centre, where it is pressed, shows; a larger screen may leave it so.
TEST(Check, ABodyCutByAPhonesSideIsNamed) {
  BadContent content;
  content.write("scenes/Side.json",
                R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "camera": {"main": true, "fov": 40}},
    {"name": "Middle", "position": [0, 0, 0], "model": {"mesh": "sphere", "material": "moon"}},
    {"name": "Side", "position": [1.6, 0, 0], "model": {"mesh": "sphere", "material": "moon"}},
    {"name": "BodySpots", "ui": {"anchor": "fill", "blocks": false}, "children": [
      {"use": "bodySpot", "with": {"name": "Middle", "body": "/Middle", "title": "Middle",
       "circles": "Circles the Sun", "record": "", "text": "A short paragraph.", "reading": ""}},
      {"use": "bodySpot", "with": {"name": "Side", "body": "/Side", "title": "Side",
       "circles": "Circles the Sun", "record": "", "text": "A short paragraph.", "reading": ""}}]},
    {"use": "bodyCard", "with": {"spots": "/BodySpots"}}
  ]})");
  const auto r = content.check();
  EXPECT_NE(r.out.find("/BodySpots/Side: at 390x844@3 at the start: leaves the screen"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("/BodySpots/Side: at 720x1280"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("/BodySpots/Middle:"), std::string::npos) << r.out;
}

// A style's name misspelt in a shipped scene: the control would lose its look without a word.
TEST(Check, AMisspeltStyleInTheShippedMenuIsNamedAtItsFileAndPlace) {
  BadContent content;
  fs::copy(fs::path(ORRERY_CONTENT_DIR) / "texts", fs::path(content.dir.path()) / "content/texts",
           fs::copy_options::recursive);
  std::ifstream in(fs::path(ORRERY_CONTENT_DIR) / "scenes/MainMenuFinal.json");
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  const std::string right = R"("style": "primary")";
  const auto at = text.find(right);
  ASSERT_NE(at, std::string::npos) << "the menu has a primary control";
  text.replace(at, right.size(), R"("style": "primray")");
  content.write("scenes/MainMenuFinal.json", text);
  const auto r = content.check();
  EXPECT_EQ(r.status, 2) << r.out;
  const std::regex line(std::regex_replace(content.scene("MainMenuFinal"),
                                           std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                        R"(: /objects/[0-9]+/children/[0-9]+[^:\n]*/ui/style: no style "primray"; )"
                        R"(styles are title, [a-z, ]*\bprimary\b[a-z, ]*\n)");
  EXPECT_TRUE(std::regex_search(r.out, line)) << r.out;
}

// One kind of fault: the scene "Tiny" that shows it, the lines the check must print about it
// (the file is the scene's unless the line says otherwise), and lines it must not print.
struct Kind {
  const char* kind;
  const char* scene;
  std::vector<std::string> found;
  std::vector<std::string> notFound;
};

const Kind kKinds[] = {
    {"an empty slot",
     R"({"objects": [{"name": "Menu", "behaviours": [{"class": "Settings",
         "slots": {"settingPanel": "/Menu", "settingButton": null}}]}]})",
     {": /Menu: Settings's slot settingButton is empty",
      ": /Menu: Settings's slot soundbutton is empty"},
     {"slot settingPanel is empty"}},
    {"an operation of a screen that nothing calls",
     R"({"objects": [{"name": "Menu", "behaviours": [{"class": "MainMenu"}]},
        {"name": "Go", "button": ["MainMenu.exploreButton"]},
        {"name": "Fold", "animator": {"clip": "fold-away", "length": 1,
                                      "events": [{"time": 1, "call": "MainMenu.Cross1"}]}}]})",
     {": /Menu: MainMenu.share is called by no control or animation",
      ": /Menu: MainMenu.RateUs is called by no control or animation"},
     // Bound, called by an animation, reached by the menu's own delayed calls, or not public.
     {"MainMenu.exploreButton is", "MainMenu.Cross1 is", "MainMenu.CrossInvk", "MainMenu.animOff"}},
    {"a scene link to a scene the content lacks",
     R"({"objects": [{"name": "Link", "behaviours": [{"class": "SceneLink",
         "fields": {"scene": "Nowhere"}}]}, {"name": "Go", "button": ["SceneLink.Open"]}]})",
     {": /Link: SceneLink's scene \"Nowhere\" is not a scene of the content"},
     {}},
    {"a placeholder left in a text",
     R"({"objects": [{"name": "A", "text": "TODO: write about Mars"},
        {"name": "B", "text": "Lorem ipsum dolor sit amet"},
        {"name": "C", "text": "A todo list of mastodons, and a tbd of lorems."}]})",
     {": /A: its text holds the placeholder \"TODO\"",
      ": /B: its text holds the placeholder \"lorem\""},
     {": /C:"}},
    {"a control off the screen or under another",
     R"({"objects": [
        {"name": "Open", "behaviours": [{"class": "Settings", "slots": {
            "settingPanel": "/Canvas/Sheet", "settingButton": "/Canvas/OpenSheet"}}]},
        {"name": "Shut", "behaviours": [{"class": "Settings", "slots": {
            "settingPanel": "/Canvas/Reading", "settingButton": "/Canvas/Nothing"}}]},
        {"name": "Canvas", "children": [
          {"name": "Reading", "ui": {"anchor": "bottom-right", "size": [400, 300], "style": "reading"},
           "children": [{"name": "Close", "text": "x", "button": ["/Shut:Settings.Cross"],
             "ui": {"anchor": "top-left", "size": [52, 52], "offset": [10, -10], "style": "round"}}]},
          {"name": "OpenSheet", "text": "Open", "button": ["/Open:Settings.SettingButton"],
           "ui": {"anchor": "bottom-left", "size": [200, 60], "offset": [40, 40], "style": "button"}},
          {"name": "Off", "text": "Off", "button": ["/Open:Settings.RateUs"],
           "ui": {"anchor": "top-left", "size": [200, 60], "offset": [-150, -40], "style": "button",
                  "portrait": {"offset": [40, -40]}}},
          {"name": "Under", "text": "Under", "button": ["/Open:Settings.RateUs"],
           "ui": {"anchor": "center", "size": [200, 60], "style": "button"}},
          {"name": "Free", "text": "Free", "button": ["/Open:Settings.share"],
           "ui": {"anchor": "top-right", "size": [200, 60], "offset": [-40, -40], "style": "button"}},
          {"name": "Hidden", "text": "Hidden", "button": ["/Open:Settings.share"],
           "ui": {"anchor": "bottom-right", "size": [200, 60], "offset": [-40, 40], "style": "button"}},
          {"name": "Nothing", "active": false},
          {"name": "Cover", "ui": {"anchor": "center", "size": [300, 100], "style": "panel"}},
          {"name": "Sheet", "active": false, "children": [
            {"name": "Back", "text": "Back", "button": ["/Open:Settings.Cross"],
             "ui": {"anchor": "top-left", "size": [140, 56], "offset": [32, -32], "style": "button"}},
            {"name": "Picture", "image": "button", "ui": {"anchor": "fill", "style": "letterbox"}}]}
        ]}]})",
     {": /Canvas/Off: at 1280x720 at the start: leaves the screen (-150, ",
      ": /Canvas/Under: at 1280x720 at the start: is under /Canvas/Cover at its centre",
      ": /Canvas/Under: at 720x1280 at the start: is under /Canvas/Cover at its centre",
      ": /Canvas/Sheet/Back: at 1280x720 after pressing /Canvas/OpenSheet: is under "
      "/Canvas/Sheet/Picture at its centre"},
     // Off fits the portrait screen; Free and Hidden were there before the sheet opened over
     // them; the reading panel, drawn first, holds the input over nothing.
     {": /Canvas/Off: at 720x1280", ": /Canvas/Free: at 1280x720", ": /Canvas/Free: at 720x1280",
      ": /Canvas/Hidden: at 1280x720", ": /Canvas/Hidden: at 720x1280",
      ": /Canvas/OpenSheet: at 1280x720", ": /Canvas/OpenSheet: at 720x1280"}},
    // On a phone a body text under 16 dp, two controls too close for a finger each, two drawn
    // over each other and a child standing out of its panel are caught; a caption at 14 dp and a
    // lone slim control whose touch area grows past what it draws are sound, and a desktop is not
    // held to the phone's sizes.
    {"a text or a control too small on a phone, a child out of its panel",
     R"({"objects": [
        {"name": "Open", "behaviours": [{"class": "Settings", "slots": {
            "settingPanel": "/Canvas/List", "settingButton": "/Canvas/Roomy"}}]},
        {"name": "Canvas", "children": [
          {"name": "List", "ui": {"anchor": "center", "size": [300, 0], "fit": true,
                                  "stack": "vertical", "spacing": 2, "padding": 12, "style": "panel"},
           "children": [
             {"name": "Small", "text": "Small print", "ui": {"style": "body", "textSize": 12, "fit": true}},
             {"name": "Caption", "text": "A caption", "ui": {"style": "caption", "textSize": 14, "fit": true}},
             {"name": "Tight1", "text": "One", "button": ["/Open:Settings.RateUs"],
              "ui": {"size": [0, 30], "style": "row", "textSize": 16}},
             {"name": "Tight2", "text": "Two", "button": ["/Open:Settings.share"],
              "ui": {"size": [0, 30], "style": "row", "textSize": 16}}]},
          {"name": "Roomy", "text": "Roomy", "button": ["/Open:Settings.SettingButton"],
           "ui": {"anchor": "bottom-left", "size": [100, 30], "offset": [8, 16], "style": "button"}},
          {"name": "Lower", "text": "Lower", "button": ["/Open:Settings.RateUs"],
           "ui": {"anchor": "bottom-right", "size": [100, 40], "offset": [-60, 16], "style": "button"}},
          {"name": "Upper", "text": "Upper", "button": ["/Open:Settings.share"],
           "ui": {"anchor": "bottom-right", "size": [100, 40], "offset": [-16, 16], "style": "button"}},
          {"name": "Row", "ui": {"anchor": "top", "size": [200, 60], "offset": [0, -20],
                                 "stack": "horizontal", "style": "panel"},
           "children": [
             {"name": "First", "ui": {"size": [150, 40], "style": "tile"}},
             {"name": "Second", "ui": {"size": [150, 40], "style": "tile"}}]}
        ]}]})",
     {": /Canvas/List/Small: at 390x844@3 at the start: text at 12 dp, under 16 dp",
      ": /Canvas/List/Small: at 844x390@3 at the start: text at 12 dp, under 16 dp",
      ": /Canvas/List/Tight1: at 360x640@3 at the start: touch area under 48 dp square",
      ": /Canvas/List/Tight2: at 932x430@3 at the start: touch area under 48 dp square",
      ": /Canvas/Row/Second: at 430x932@3 at the start: (",
      ": /Canvas/Upper: at 390x844@3 at the start: draws over /Canvas/Lower ("},
     {": /Canvas/List/Caption:", ": /Canvas/Roomy:", ": /Canvas/List/Small: at 1280x720",
      ": /Canvas/List/Tight1: at 720x1280", ": /Canvas/Row/First:"}},
    // Two glass panels side by side on a desktop meet on a phone, each held to its width: the
    // one in front is caught lying over the other; a panel inside a panel is its content.
    {"two glass panels over each other on a phone",
     R"({"objects": [{"name": "Canvas", "children": [
          {"name": "Left", "ui": {"anchor": "top-left", "pivot": [0, 1], "size": [340, 200],
                                  "offset": [16, -16], "style": "panel"},
           "children": [{"name": "Inner", "ui": {"anchor": "center", "size": [200, 80],
                                                 "style": "panel"}}]},
          {"name": "Right", "ui": {"anchor": "top-right", "pivot": [1, 1], "size": [340, 200],
                                   "offset": [-16, -16], "style": "panel"}}
        ]}]})",
     {": /Canvas/Right: at 390x844@3 at the start: lies over the panel /Canvas/Left (",
      ": /Canvas/Right: at 360x640@3 at the start: lies over the panel /Canvas/Left ("},
     {": /Canvas/Right: at 1280x720", ": /Canvas/Right: at 720x1280", "/Canvas/Left/Inner:"}},
};

class CheckFinds : public ::testing::TestWithParam<Kind> {};

TEST_P(CheckFinds, EachKindOfFaultWithItsFileAndPlace) {
  const Kind& k = GetParam();
  BadContent content;
  content.write("scenes/Tiny.json", k.scene);
  const auto r = content.check();
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("1 of 1 scenes sound"), std::string::npos) << r.out;
  for (const auto& line : k.found) {
    EXPECT_NE(r.out.find(content.scene("Tiny") + line), std::string::npos)
        << k.kind << ": no \"" << line << "\" in\n"
        << r.out;
  }
  for (const auto& line : k.notFound) {
    EXPECT_EQ(r.out.find(line), std::string::npos) << k.kind << ": \"" << line << "\" in\n"
                                                   << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, CheckFinds, ::testing::ValuesIn(kKinds),
                         [](const auto& param) { return std::to_string(param.index); });

// The words of the content: a text file, a house card or a scene's string, each with the lines
// the check must print about it (after the file's path) and those it must not.
struct Words {
  const char* kind;
  const char* file;  // under content/
  const char* text;
  std::vector<std::string> found;
  std::vector<std::string> notFound;
};

const char* kSaturnFacts = R"({"bodies": {"saturn": {"name": "Saturn",
    "panels": ["Tiny/ringFactsPanel"], "figures": {"known_moons": 274,
    "rotation_period_hours": 10.56, "orbital_period_days": 10759, "orbital_period_years": 29.46}},
  "moon": {"name": "The Moon", "figures": {"orbital_period_days": 27.3}}}})";

const Words kWords[] = {
    {"a plain space between a number and its unit",
     "texts/Tiny/marsFactsPanel.md",
     "- **Mean radius:** 3,389.5 km.\n- **Distance:** 228\u00A0million km.\n"
     "- **Mass:** 6.417 \u00D7 10^23\u00A0kg, 1.52\u00A0au.\n",
     {": line 1: a plain space before \"km\": a unit takes a no-break space",
      ": line 2: a plain space before \"km\""},
     {": line 3:"}},
    {"a hyphen for a minus sign",
     "cards/tiny.md",
     "Nights fall to -180\u00A0\u00B0C, and (\u2013 20) is no figure; Mars-2 and 13-16 are none.\n"
     "Noon is \u2212173\u00A0\u00B0C.\n",
     {": line 1: \"-180\": a negative figure takes the minus sign"},
     {": line 2:", "\"-2\"", "\"-16\""}},
    {"a term outside the house style",
     "texts/Tiny/venusTriviaPanel.md",
     "Clouds of sulphuric acid.\n\nThe fly-by came within 7\u00A0AU.\n\nA flyby at 5\u00A0au.\n",
     {": line 1: \"sulph\" is outside the house style: write sulfur, sulfuric",
      ": line 3: \"fly-by\" is outside the house style: write flyby, flybys",
      ": line 3: \"7\u00A0AU\" is outside the house style: write au"},
     {": line 5:"}},
    {"a heading outside sentence case",
     "texts/Tiny/kuiperInDepthPanel.md",
     "## The Kuiper Belt\n\nText.\n\n## ceres\n\nText.\n\n## The Sun and Neptune\n",
     {": line 1: heading \"The Kuiper Belt\" is in title case, not sentence case",
      ": line 5: heading \"ceres\" begins in a small letter"},
     {": line 9:"}},
    {"a title outside the house style in a template",
     "templates/words.json",
     R"({"title": "Ten Things About Mars",
        "children": [{"name": "Sizes", "text": "mars", "ui": {"style": "sizes"}},
                     {"name": "Go", "text": "10 things"},
                     {"use": "moon", "with": {"caption": "Miranda: cliffs 20 km high."}}]})",
     {": /title: heading \"Ten Things About Mars\" is in title case",
      ": /title: \"Ten Things\" is outside the house style: write Ten things",
      ": /children/1/text: \"10 things\" is outside the house style",
      ": /children/2/with/caption: a plain space before \"km\""},
     {"/children/0/text"}},
    {"a figure that disagrees with the facts table",
     "texts/Tiny/saturnMoonsPanel.md",
     "Saturn has 146 moons, and its day lasts about 10.7 hours.\n"
     "Saturn has more than 200 moons. A day on Saturn lasts 10.56 hours, about ten and a half.\n"
     "A year on Saturn lasts 10,747 Earth days.\n"
     "The Moon goes round Earth in 27.3 days; Saturn is far away.\n"
     "Billions of years ago a day lasted only 5 hours.\n"
     "It takes 30 years to go round the Sun.\n",
     {": line 1: 146 as Saturn's moon count disagrees with the facts table (274, facts.json)",
      ": line 1: 10.7 as Saturn's length of day disagrees with the facts table (10.56, facts.json)",
      ": line 3: 10,747 as Saturn's year disagrees with the facts table (10759, facts.json)"},
     {": line 2:", ": line 4:", ": line 5:", ": line 6:"}},
    {"a figure of a facts panel its record lists",
     "texts/Tiny/ringFactsPanel.md",
     "- **Known moons:** 97 with confirmed orbits.\n- **Length of day:** 10.56 hours.\n"
     "- **Orbital period:** 10,747 Earth days (29.46 years).\n"
     "- **Mass:** about 95 times Earth's: 95 Earths, or 7,000 Moons, would balance it.\n",
     {": line 1: 97 as Saturn's moon count disagrees with the facts table (274, facts.json)",
      ": line 3: 10,747 as Saturn's year disagrees with the facts table (10759, facts.json)"},
     {": line 2:", ": line 4:"}},
};

class CheckWords : public ::testing::TestWithParam<Words> {};

TEST_P(CheckWords, EachKindOfFaultAtItsFileAndLine) {
  const Words& w = GetParam();
  BadContent content;
  content.write("scenes/Tiny.json", R"({"objects": [{"name": "Empty"}]})");
  content.write("facts/facts.json", kSaturnFacts);
  content.write(w.file, w.text);
  const auto r = content.check();
  EXPECT_EQ(r.status, 2) << r.out;
  const std::string file = content.dir.file("content/" + std::string(w.file));
  for (const auto& line : w.found) {
    EXPECT_NE(r.out.find(file + line), std::string::npos)
        << w.kind << ": no \"" << line << "\" in\n"
        << r.out;
  }
  for (const auto& line : w.notFound) {
    EXPECT_EQ(r.out.find(line), std::string::npos) << w.kind << ": \"" << line << "\" in\n"
                                                   << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Words, CheckWords, ::testing::ValuesIn(kWords),
                         [](const auto& param) { return std::to_string(param.index); });

// Files the check decodes, as small as each kind can be: a PNG of one pixel (a .jpg too is read
// by what it holds), and the music the build makes.
const std::string kOnePixelPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda"
    "\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80\xeb\x47\xba\x92\x00\x00\x00\x00\x49\x45"
    "\x4e\x44\xae\x42\x60\x82",
    70);
fs::path builtAssets() {
  return fs::path(ORRERY_BINARY).parent_path() / "assets";
}
std::string builtTrack() {
  std::ifstream in(builtAssets() / "music" / "space-ambience.ogg", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Check, MaterialsMapsPicturesAndTracksAreFoundOrReported) {
  BadContent content;
  content.write("scenes/Tiny.json", R"({"objects": [
      {"name": "Body", "model": {"mesh": "sphere", "material": "rock"}},
      {"name": "Ghost", "model": {"mesh": "sphere", "material": "ghost"}},
      {"name": "Photo", "image": "photo-rock"}, {"name": "Missing", "image": "photo-none"},
      {"name": "Icon", "image": "icon-close"}, {"name": "Look", "image": "panel-glass"},
      {"name": "Tune", "audio": {"track": "hum"}}, {"name": "Silence", "audio": {"track": "none"}}]})");
  content.write("materials.json",
                R"({"//": "a comment", "rock": {"map": "rock", "normal": "rock-bump"},
      "ice": {"map": "ice"}})");
  content.write("pictures.json",
                R"({"photo-rock": {"bodies": [{"mesh": "sphere", "material": "rock"},
      {"mesh": "sphere", "material": "lava"}]}})");
  content.dir.write("assets/maps/rock.jpg", kOnePixelPng);
  content.dir.write("assets/maps/ice.png", kOnePixelPng);
  content.dir.write("assets/music/hum.ogg", builtTrack());
  const auto r = content.check();
  const std::string scene = content.scene("Tiny");
  const std::string materials = content.dir.file("content/materials.json");
  for (const std::string& line :
       {scene + ": /Ghost: material \"ghost\" is not in content/materials.json",
        scene + ": /Missing: picture \"photo-none\" is neither in pictures.json nor in ",
        scene + ": /Silence: track \"none\" is not in ",
        materials + ": /rock/normal: map \"rock-bump\" is not in ",
        content.dir.file("content/pictures.json") +
            ": /photo-rock/bodies/1: material \"lava\" is not in content/materials.json"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << "no \"" << line << "\" in\n" << r.out;
  }
  for (const std::string place :
       {"/Body:", "/Photo:", "/Icon:", "/Look:", "/Tune:", "/rock/map:", "/ice/map:"}) {
    EXPECT_EQ(r.out.find(place), std::string::npos) << place << " is sound:\n" << r.out;
  }
}

// A file that is there is not yet one the app can use: each map, picture, track and font the
// content names is decoded, and each broken one is named where it is first named.
TEST(Check, EveryMapPictureTrackAndFontNamedIsDecoded) {
  BadContent content;
  content.write("scenes/Tiny.json", R"({"objects": [
      {"name": "Body", "model": {"mesh": "sphere", "material": "rock"}},
      {"name": "Photo", "image": "photo-cut"}, {"name": "Tune", "audio": {"track": "hum"}},
      {"name": "Cut", "audio": {"track": "cut"}}, {"name": "Noise", "audio": {"track": "noise"}},
      {"name": "Pipe", "audio": {"track": "pipe"}}]})");
  content.write("materials.json", R"({"rock": {"map": "rock", "normal": "rock-bump"},
      "ice": {"map": "ice"}, "lava": {"map": "lava"}})");
  content.write("pictures.json", "{}");
  const std::string track = builtTrack();
  ASSERT_GT(track.size(), 20000u) << "the build makes the music";
  std::string flipped = track;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
  content.dir.write("assets/maps/rock.jpg", "\xff\xd8\xff\xe0 not a JPEG after all");
  content.dir.write("assets/maps/rock-bump.png", kOnePixelPng.substr(0, 40));
  content.dir.write("assets/maps/ice.png", kOnePixelPng);
  content.dir.write("assets/maps/lava.png", "");
  content.dir.write("assets/pictures/photo-cut.png", kOnePixelPng.substr(0, 50));
  content.dir.write("assets/music/hum.ogg", track);
  content.dir.write("assets/music/cut.ogg", track.substr(0, track.size() / 2));
  content.dir.write("assets/music/noise.ogg", flipped);
  ASSERT_EQ(::mkfifo(content.dir.file("assets/music/pipe.ogg").c_str(), 0600), 0);
  content.dir.write("assets/fonts/ui-regular.ttf", "OTTO but no tables");
  fs::copy_file(builtAssets() / "fonts" / "ui-bold.ttf",
                content.dir.file("assets/fonts/ui-bold.ttf"));
  const auto r = content.check();
  EXPECT_EQ(r.status, 2) << r.out;
  const std::string scene = content.scene("Tiny");
  const std::string materials = content.dir.file("content/materials.json");
  const std::string assets = content.dir.file("assets");
  for (const std::string& line :
       {materials + ": /rock/map: " + assets + "/maps/rock.jpg: cannot be decoded",
        materials + ": /rock/normal: " + assets + "/maps/rock-bump.png: cannot be decoded",
        materials + ": /lava/map: " + assets + "/maps/lava.png: cannot be decoded",
        scene + ": /Photo: " + assets + "/pictures/photo-cut.png: cannot be decoded",
        scene + ": /Cut: " + assets + "/music/cut.ogg: page ",
        scene + ": /Noise: " + assets + "/music/noise.ogg: page ",
        scene + ": /Pipe: " + assets + "/music/pipe.ogg: is a pipe, not a file",
        assets + "/fonts: ui-regular.ttf: " + assets + "/fonts/ui-regular.ttf: ",
        assets + "/fonts: ui-italic.ttf: the interface's font is missing"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << "no \"" << line << "\" in\n" << r.out;
  }
  for (const std::string place : {"/ice/map:", "/Tune:", "ui-bold.ttf"})
    EXPECT_EQ(r.out.find(place), std::string::npos) << place << " is sound:\n" << r.out;
}

// The window plays a track by a plain file name of the music folder, and the check holds the
// content to that rule: a name that reaches out of the folder is a finding even where the file
// it reaches is there.
TEST(Check, ATrackOrMapNamedOutsideItsFolderIsAFinding) {
  BadContent content;
  content.write("scenes/Tiny.json", R"({"objects": [
      {"name": "Out", "audio": {"track": "../music/hum"}},
      {"name": "Deep", "audio": {"track": "sub/hum"}},
      {"name": "Body", "model": {"mesh": "sphere", "material": "rock"}}]})");
  content.write("materials.json", R"({"rock": {"map": "../maps/rock"}})");
  content.dir.write("assets/music/hum.ogg", builtTrack());
  content.dir.write("assets/music/sub/hum.ogg", builtTrack());
  content.dir.write("assets/maps/rock.png", kOnePixelPng);
  const auto r = content.check();
  EXPECT_EQ(r.status, 2) << r.out;
  const std::string scene = content.scene("Tiny");
  for (const std::string& line : {scene + ": /Out: track \"../music/hum\" is not a file name of ",
                                  scene + ": /Deep: track \"sub/hum\" is not a file name of ",
                                  content.dir.file("content/materials.json") +
                                      ": /rock/map: map \"../maps/rock\" is not a name inside "}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << "no \"" << line << "\" in\n" << r.out;
  }
}

TEST(Check, AnAssetsFolderNamedAndNotThereIsAnError) {
  testing_support::TempDir dir;
  const auto r = check(ORRERY_CONTENT_DIR, dir.file("asets"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "orrery check: --assets " + dir.file("asets") + ": no such folder\n");
}

TEST(Check, WithoutTheTablesOrTheAssetsTheirChecksAreSkippedQuietly) {
  BadContent content;
  content.write("scenes/Tiny.json", R"({"objects": [
      {"name": "Ghost", "model": {"mesh": "sphere", "material": "ghost"}},
      {"name": "Missing", "image": "photo-none"}, {"name": "Silence", "audio": {"track": "none"}}]})");
  const auto r = content.check();
  for (const char* place : {"/Ghost:", "/Missing:", "/Silence:", "materials.json", "pictures.json"})
    EXPECT_EQ(r.out.find(place), std::string::npos) << r.out;

  content.write("materials.json", "[not a table");
  const auto bad = content.check();
  EXPECT_NE(bad.out.find(content.dir.file("content/materials.json") +
                         ": /: is not a JSON object of names"),
            std::string::npos)
      << bad.out;
}

// The scenes that the code's operations load, as written in the sources: navigate(*this, "NAME")
// in src/shell and src/screens, and the main menu's name.
std::set<std::string> scenesInTheSources() {
  std::set<std::string> names;
  const std::regex navigate(R"re(navigate\(\*this, "([^"]+)")re");
  const std::regex menu(R"re(kMainMenuScene = "([^"]+)")re");
  for (const char* area : {"src/shell", "src/screens"}) {
    for (const auto& e : fs::directory_iterator(fs::path(ORRERY_SOURCE_DIR) / area)) {
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (const auto& re : {navigate, menu}) {
        for (std::sregex_iterator m(s.begin(), s.end(), re), end; m != end; ++m)
          names.insert((*m)[1]);
      }
    }
  }
  return names;
}

TEST(Check, EverySceneTheCodeLoadsIsLookedForAndEveryHouseCardsToo) {
  BadContent content;
  content.write("scenes/Tiny.json", R"({"objects": [{"name": "A"}]})");
  const auto r = content.check();
  std::set<std::string> loaded, invited;
  const std::regex lacks(R"re(: \S+: loads scene (\S+), which the content lacks)re");
  const std::regex card(R"re(: house card \S+: invites to scene (\S+), which)re");
  for (std::sregex_iterator m(r.out.begin(), r.out.end(), lacks), end; m != end; ++m)
    loaded.insert((*m)[1]);
  for (std::sregex_iterator m(r.out.begin(), r.out.end(), card), end; m != end; ++m)
    invited.insert((*m)[1]);
  const auto sources = scenesInTheSources();
  ASSERT_GE(sources.size(), 8u);
  EXPECT_EQ(loaded, sources) << "running the code finds what the sources name:\n" << r.out;
  EXPECT_EQ(invited.size(), 6u) << r.out;
  EXPECT_NE(r.out.find(content.scene("PlanetsFull") + ": SceneChanger.Planets: loads scene"),
            std::string::npos)
      << r.out;
}

}  // namespace
