// Background music and the mute choice: the one music holder of a run, the "Muted" setting with
// the volume and the toggle's picture, its persistence between runs, and the settings panel's
// music toggle.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell_support.hpp"

namespace {

using shell_test::eventsAt;
using shell_test::Json;
using shell_test::kinds;
using testing_support::drive;
using testing_support::driveBinary;
using testing_support::DriveOptions;
using testing_support::DriveResult;
using testing_support::ofKind;
using testing_support::TempDir;

const Json kOn{{"image", "SoundButton.musicToggleButton"}, {"picture", "musicOnSprite"}};
const Json kOff{{"image", "SoundButton.musicToggleButton"}, {"picture", "musicOffSprite"}};

// What a toggle shows after a step: "Muted" (or null), the volume and the button's picture.
std::string after(const std::string& step) {
  return step + "\nsettings\nvolume\nimage SoundButton.musicToggleButton\n";
}
Json muted(const DriveResult& r, std::size_t i) {
  const Json s = r.printed("settings")[i]["settings"];
  return s.contains("Muted") ? s["Muted"] : Json();
}
float volume(const DriveResult& r, std::size_t i) {
  return r.printed("volume")[i]["volume"].get<float>();
}
Json picture(const DriveResult& r, std::size_t i) {
  return r.printed("image")[i];
}

TEST(SoundButton, WithMutedAbsentTheFirstButtonShowsSoundOnAtFullVolume) {
  const auto r = drive("fixture MusicOnOff SoundButton\n" + after("frame") + "events\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(muted(r, 0), Json());
  EXPECT_EQ(volume(r, 0), 1.0f);
  EXPECT_EQ(picture(r, 0), kOn);
  const auto events = eventsAt(r, 0);
  EXPECT_EQ(kinds(events), (std::vector<std::string>{"music", "volume", "image"}));
}

TEST(SoundButton, PressingTwiceReturnsMutedTheVolumeAndThePicture) {
  // The settings panel's toggle acts through the SoundButton its slot links (in the fixture, the
  // scene's only one), and so the same.
  for (const char* fixture : {"MusicOnOff SoundButton", "MusicOnOff Settings"}) {
    const std::string toggle = std::string(fixture).find("Settings") != std::string::npos
                                   ? "press Settings.MusicToAllScenes"
                                   : "press SoundButton.PauseMusic";
    SCOPED_TRACE(toggle);
    const auto r =
        drive(std::string("fixture ") + fixture + "\nframe\n" + after(toggle) + after(toggle));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(muted(r, 0), 1);
    EXPECT_EQ(volume(r, 0), 0.0f);
    EXPECT_EQ(picture(r, 0), kOff);
    EXPECT_EQ(muted(r, 1), 0);
    EXPECT_EQ(volume(r, 1), 1.0f);
    EXPECT_EQ(picture(r, 1), kOn);
  }
}

TEST(SoundButton, AStoredFiveCountsAsMutedAndOnePressWritesZero) {
  const auto r = drive("setting Muted 5\nfixture MusicOnOff SoundButton\n" + after("frame") +
                       after("press SoundButton.PauseMusic"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(muted(r, 0), 5);
  EXPECT_EQ(volume(r, 0), 0.0f);
  EXPECT_EQ(picture(r, 0), kOff);
  EXPECT_EQ(muted(r, 1), 0);
  EXPECT_EQ(volume(r, 1), 1.0f);
  EXPECT_EQ(picture(r, 1), kOn);
}

TEST(SoundButton, WithoutAMusicOnOffThePressFaultsBeforeAnythingChanges) {
  const auto r = drive("fixture SoundButton\nframe\nevents\n" +
                       after("press SoundButton.PauseMusic") + "events\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(muted(r, 0), Json());
  EXPECT_EQ(volume(r, 0), 1.0f);
  EXPECT_EQ(picture(r, 0), kOn);
  const auto events = eventsAt(r, 1);
  ASSERT_EQ(kinds(events), std::vector<std::string>{"fault"});
  EXPECT_EQ(events[0]["in"], "SoundButton.PauseMusic");
}

TEST(SoundButton, AButtonThatCannotShowTheStateStillSetsTheVolume) {
  for (const char* broken :
       {"clear SoundButton.musicToggleButton", "strip SoundButton.musicToggleButton image"}) {
    SCOPED_TRACE(broken);
    const auto r = drive(std::string("setting Muted 1\nfixture MusicOnOff SoundButton\n") + broken +
                         "\nframe\nvolume\nevents\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(volume(r, 0), 0.0f);
    const auto events = eventsAt(r, 0);
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"music", "volume", "fault"}));
    EXPECT_EQ(events[2]["in"], "SoundButton.start");
    EXPECT_EQ(events[2]["slot"], "musicToggleButton");
  }
}

TEST(SoundButton, AButtonThatFoundADuplicateHolderKeepsTogglingAfterItIsGone) {
  // The duplicate removes itself at the end of the frame in which the button starts and finds
  // it; the button only ever needed it to reach the setting.
  const auto r = drive(
      "fixture MusicOnOff\nframe\nadd MusicOnOff\nadd SoundButton\ndestroy "
      "/MusicOnOff\nframe\nevents\n" +
      after("press SoundButton.PauseMusic") + "events\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(ofKind(eventsAt(r, 0), "remove").empty()) << "the duplicate went";
  EXPECT_EQ(muted(r, 0), 1);
  EXPECT_EQ(volume(r, 0), 0.0f);
  EXPECT_TRUE(ofKind(eventsAt(r, 1), "fault").empty()) << Json(eventsAt(r, 1)).dump();
}

TEST(Settings, TheMusicToggleWithoutALinkedButtonFaultsBeforeAnythingChanges) {
  const auto r = drive("fixture MusicOnOff Settings\nframe\nevents\nclear Settings.soundbutton\n" +
                       after("press Settings.MusicToAllScenes") + "events\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(muted(r, 0), Json());
  EXPECT_EQ(volume(r, 0), 1.0f);
  EXPECT_EQ(picture(r, 0), kOn);
  const auto events = eventsAt(r, 1);
  ASSERT_EQ(kinds(events), std::vector<std::string>{"fault"});
  EXPECT_EQ(events[0]["in"], "Settings.MusicToAllScenes");
  EXPECT_EQ(events[0]["slot"], "soundbutton");
}

TEST(Settings, OpensAndClosesItsPanel) {
  struct Case {
    const char* setup;
    const char* op;
    const char* slots;  // settingPanel settingButton soundbutton after the operation
    bool faults;
  };
  const Case cases[] = {
      {"set Settings.settingPanel off", "SettingButton", "TFT", false},
      {"", "SettingButton", "TFT", false},  // already open: no change
      {"set Settings.settingButton off", "Cross", "FTT", false},
      {"set Settings.settingPanel off", "Cross", "FTT", false},  // already closed
      {"set Settings.settingButton off\nclear Settings.settingPanel", "Cross", "-FT", true},
      {"set Settings.settingButton on\nclear Settings.settingPanel", "SettingButton", "-TT", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " after " + c.setup);
    const auto r = drive(std::string("fixture MusicOnOff Settings\nframe\nevents\n") + c.setup +
                         "\npress Settings." + c.op + "\nstate Settings\nevents\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string slots;
    for (const char* s : {"settingPanel", "settingButton", "soundbutton"}) {
      const Json& v = r.last("state")["slots"][s];
      slots += v.is_null() ? '-' : v.get<bool>() ? 'T' : 'F';
    }
    EXPECT_EQ(slots, c.slots);
    EXPECT_EQ(ofKind(eventsAt(r, 1), "fault").size(), c.faults ? 1u : 0u);
    EXPECT_EQ(eventsAt(r, 1).size(), c.faults ? 1u : 0u) << "no ad, load or anything else";
  }
}

TEST(MusicOnOff, ASecondHolderRemovesItselfBeforeItPlays) {
  const auto r =
      drive("fixture MusicOnOff\nframe\nmusic\nevents\nadd MusicOnOff\nframe\nmusic\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json one{{"music", Json{{"holder", "/MusicOnOff"}, {"starts", 1}}}};
  EXPECT_EQ(r.printed("music")[0], one);
  EXPECT_EQ(r.printed("music")[1], one);
  EXPECT_EQ(eventsAt(r, 1),
            (std::vector<Json>{Json{{"e", "remove"}, {"object", "/MusicOnOff#1"}}}));
}

TEST(MusicOnOff, ToggleSoundsFlipsTheSettingAndWritesOnlyZeroAndOne) {
  const auto r = drive(
      "fixture MusicOnOff\nframe\npress MusicOnOff.ToggleSounds\nsettings\npress "
      "MusicOnOff.ToggleSounds\n"
      "settings\nsetting Muted -3\npress MusicOnOff.ToggleSounds\nsettings\nvolume\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(muted(r, 0), 1);
  EXPECT_EQ(muted(r, 1), 0);
  EXPECT_EQ(muted(r, 2), 0);
  EXPECT_EQ(volume(r, 0), 1.0f) << "the holder does not touch the volume; a SoundButton does";
}

// Content may put the music holder below another object: it becomes the root /Music when it is
// created, the objects after it are still made, and it plays on through two loads.
TEST(MusicOnOff, AHolderBelowAnotherObjectBecomesTheRootMusicAndOutlivesTwoLoads) {
  TempDir content;
  const char* changer = R"({"name": "Changer", "behaviours": [{"class": "SceneChanger"}]})";
  content.write("scenes/Menu.json", std::string(R"({"objects": [{"name": "Canvas", "children": [
    {"name": "Music", "audio": {"track": "theme", "playOnLoad": true, "loop": true},
     "behaviours": [{"class": "MusicOnOff"}]},
    {"name": "Toggle", "button": ["SoundButton.PauseMusic"], "image": "on",
     "behaviours": [{"class": "SoundButton", "slots": {"musicToggleButton": ".",
       "musicOnSprite": "on", "musicOffSprite": "off"}}]}]}, )") +
                                        changer + "]}");
  content.write("scenes/PlanetsFull.json", std::string(R"({"objects": [)") + changer + "]}");
  content.write("scenes/SolarSystem.json", std::string(R"({"objects": [)") + changer + "]}");
  DriveOptions options;
  options.content = content.path();
  const auto r = drive(
      "start Menu\nframe\nmusic\nobjects\nevents\n"
      "press SceneChanger.Planets\nframe\nmusic\n"
      "press SceneChanger.SolarSystem\nframe\nscene\nmusic\nobjects\nevents\n",
      options);
  ASSERT_EQ(r.status, 0) << r.err;
  const Json playing{{"music", Json{{"holder", "/Music"}, {"starts", 1}}}};
  ASSERT_EQ(r.printed("music").size(), 3u);
  for (const auto& m : r.printed("music")) EXPECT_EQ(m, playing);
  std::vector<std::string> paths;
  for (const auto& o : r.printed("objects")[0]["objects"]) paths.push_back(o["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"/Canvas", "/Canvas/Toggle", "/Changer", "/Music"}));
  EXPECT_FALSE(ofKind(eventsAt(r, 0), "volume").empty())
      << "the SoundButton after the holder was created and started";
  EXPECT_EQ(r.last("scene")["scene"], "SolarSystem");
  paths.clear();
  for (const auto& o : r.last("objects")["objects"]) paths.push_back(o["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"/Music", "/Changer"}));
  EXPECT_EQ(ofKind(r.events(), "music").size(), 1u) << "the music never restarted";
}

// The shipped main menu in a content folder of its own, beside a topic scene without a
// SoundButton, so that these tests do not depend on the topic screens' content.
class MenuContent : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::copy(fs::path(ORRERY_CONTENT_DIR) / "templates", fs::path(content.path()) / "templates",
             fs::copy_options::recursive);
    fs::create_directories(fs::path(content.path()) / "scenes");
    fs::copy_file(fs::path(ORRERY_CONTENT_DIR) / "scenes/MainMenuFinal.json",
                  fs::path(content.path()) / "scenes/MainMenuFinal.json");
    content.write("scenes/PlanetsFull.json", R"({"objects": [{"name": "Quiet"}]})");
    options.content = content.path();
  }
  TempDir content;
  DriveOptions options;
};

TEST_F(MenuContent, MutedPersistsAcrossTwoRunsWithTheSameSettingsFile) {
  TempDir home;
  const std::string file = home.file("settings.json");
  const std::vector<std::string> args = {"--content", content.path(), "--settings", file};
  const std::string look = "volume\nimage /Canvas/settingPanel/MusicToggle\nsettings\n";
  const auto first = driveBinary(
      "start MainMenuFinal\nframe\n" + look +
          "click /Canvas/settingButton\nclick /Canvas/settingPanel/MusicToggle\n" + look,
      args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(volume(first, 0), 1.0f);
  EXPECT_EQ(first.printed("image")[0]["picture"], "icon-music-on");
  EXPECT_EQ(volume(first, 1), 0.0f);
  EXPECT_EQ(first.printed("image")[1]["picture"], "icon-music-off");

  const auto second = driveBinary("start MainMenuFinal\nvolume\nframe\n" + look, args);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(volume(second, 0), 1.0f)
      << "a new launch starts at full volume until a SoundButton starts";
  EXPECT_EQ(volume(second, 1), 0.0f);
  EXPECT_EQ(second.printed("image")[0]["picture"], "icon-music-off");
  EXPECT_EQ(muted(second, 0), 1);
  EXPECT_TRUE(second.err.empty()) << second.err;
}

TEST_F(MenuContent, AfterMutingTheNextScreenStaysSilentWithoutASoundButton) {
  const auto r = drive(
      "start MainMenuFinal\nframe\nclick /Canvas/settingButton\nclick "
      "/Canvas/settingPanel/MusicToggle\nevents\n"
      "click /Canvas/exploreMainButton\nclick /Canvas/explorePanel/Planets\nframe "
      "3\nscene\nvolume\nmusic\nevents\n",
      options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("scene")["scene"], "PlanetsFull");
  EXPECT_EQ(volume(r, 0), 0.0f);
  EXPECT_TRUE(ofKind(eventsAt(r, 1), "volume").empty());
  EXPECT_EQ(r.last("music"), (Json{{"music", Json{{"holder", "/Music"}, {"starts", 1}}}}))
      << "the music plays on, from the holder that came with the menu";
}

TEST_F(MenuContent, ReturningToTheMenuLeavesOneHolderAndDoesNotRestartTheMusic) {
  // A topic screen's return to the menu, from a fixture of one added to the running scene.
  const auto r = drive(
      "start MainMenuFinal\nframe\nadd SolarSystemScript\npress "
      "SolarSystemScript.SceneChangerButton\nframe\n"
      "scene\nmusic\nobjects\nevents\n",
      options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("scene")["scene"], "MainMenuFinal");
  EXPECT_EQ(r.last("music"), (Json{{"music", Json{{"holder", "/Music"}, {"starts", 1}}}}));
  int holders = 0;
  for (const auto& o : r.last("objects")["objects"]) holders += o["path"] == "/Music";
  EXPECT_EQ(holders, 1);
  EXPECT_EQ(ofKind(r.events(), "music").size(), 1u);
  EXPECT_EQ(ofKind(r.events(), "remove").size(), 1u) << "the menu's second holder removed itself";
}

}  // namespace
