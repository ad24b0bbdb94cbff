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
     {": /Canvas/Off: at 720x1280",
      ": /Canvas/Free:", ": /Canvas/Hidden:", ": /Canvas/OpenSheet:"}},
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
