// The shipped main menu, driven through its own controls as a reader would use them.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>

#include "shell_support.hpp"

namespace {

using shell_test::eventsAt;
using shell_test::Json;
using shell_test::kinds;
using shell_test::menuState;
using testing_support::drive;
using testing_support::DriveResult;
using testing_support::ofKind;

DriveResult menu(const std::string& script) {
  return drive("start MainMenuFinal\nframe\nevents\n" + script);
}

TEST(MainMenuContent, StartsWithTheMenuTheMusicTheAdsAndTheStoredMuteChoice) {
  const auto r = drive(
      "setting Muted 1\nstart MainMenuFinal\nframe 10\nstate MainMenu\nmusic\nvolume\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(menuState(r.last("state")), "FFFFTTT")
      << "the explore panel hidden, the menu's controls up";
  EXPECT_EQ(r.last("music"), (Json{{"music", Json{{"holder", "/Music"}, {"starts", 1}}}}));
  EXPECT_EQ(r.last("volume")["volume"], 0.0);
  const auto events = eventsAt(r, 0);
  EXPECT_TRUE(ofKind(events, "fault").empty()) << Json(events).dump();
  EXPECT_EQ(ofKind(events, "image")[0]["picture"], "icon-music-off");
  EXPECT_EQ(ofKind(events, "ad")[0]["call"], "primary.initialize");
}

TEST(MainMenuContent, EveryControlIsBoundAndTheTopicControlsReachTheSceneChanger) {
  const auto r = menu("controls\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, Json> controls;
  for (const auto& c : r.last("controls")["controls"]) {
    EXPECT_EQ(c["targets"].size(), 1u) << c.dump();
    controls[c["path"].get<std::string>()] = c["targets"][0];
  }
  for (const char* panel : {"/Canvas/explorePanel/", "/Canvas/explorePanel2/"}) {
    EXPECT_EQ(controls[std::string(panel) + "SolarSystem"], "SceneChanger.SolarSystem");
    EXPECT_EQ(controls[std::string(panel) + "Planets"], "SceneChanger.Planets");
    EXPECT_EQ(controls[std::string(panel) + "Moons"], "SceneChanger.moons");
    EXPECT_EQ(controls[std::string(panel) + "SmallBodies"], "SceneChanger.SmallBodies");
    EXPECT_EQ(controls[std::string(panel) + "Regions"], "SceneChanger.Regions");
    EXPECT_EQ(controls[std::string(panel) + "Stars"], "SceneChanger.Stars");
  }
  EXPECT_EQ(controls["/Canvas/exploreMainButton"], "MainMenu.exploreButton");
  EXPECT_EQ(controls["/Canvas/explorePanel/Cross"], "MainMenu.Cross");
  EXPECT_EQ(controls["/Canvas/explorePanel2/Cross1"], "MainMenu.Cross1");
  EXPECT_EQ(controls["/Canvas/settingButton"], "MainMenu.SettingButton");
  EXPECT_EQ(controls["/Canvas/settingPanel/MusicToggle"], "Settings.MusicToAllScenes");
  EXPECT_EQ(controls["/Canvas/settingPanel/Close"], "Settings.Cross");
  EXPECT_EQ(controls["/Canvas/QuitPanel/Yes"], "MainMenu.yes");
  EXPECT_EQ(controls["/Canvas/QuitPanel/No"], "MainMenu.No");
}

TEST(MainMenuContent, TheExplorePanelOpensSlidesInThenClosesIntoItsSecondFormAndFoldsAway) {
  const auto r = menu(
      "click /Canvas/explorePanel/Planets\nevents\n"
      "click /Canvas/exploreMainButton\nframe 15\nstate MainMenu\nevents\n"
      "click /Canvas/explorePanel/Cross\nframe 30\nstate MainMenu\n"
      "click /Canvas/explorePanel2/Cross1\nframe 30\nstate MainMenu\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      eventsAt(r, 1),
      (std::vector<Json>{Json{{"e", "ignored"}, {"control", "/Canvas/explorePanel/Planets"}}}))
      << "the topic controls wait until the panel is open";
  const auto states = r.printed("state");
  EXPECT_EQ(menuState(states[0]), "FTFFFTF");
  EXPECT_EQ(eventsAt(r, 2),
            (std::vector<Json>{
                Json{{"e", "animator"}, {"object", "/Canvas/explorePanel"}, {"enabled", false}}}))
      << "the slide-in's last frame switches its animation off";
  EXPECT_EQ(menuState(states[1]), "FFTFTTT");
  EXPECT_EQ(menuState(states[2]), "FFFFTTT");
  EXPECT_EQ(kinds(eventsAt(r, 3)), (std::vector<std::string>{"call", "animator", "call"}));
}

TEST(MainMenuContent, ATopicControlLoadsItsSceneAndFiresTheAdTrigger) {
  const auto r = menu(
      "ads primary ready\nclick /Canvas/exploreMainButton\nclick "
      "/Canvas/explorePanel/Planets\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto events = eventsAt(r, 1);
  ASSERT_GE(events.size(), 4u) << Json(events).dump();
  EXPECT_EQ(events[0], (Json{{"e", "load"}, {"scene", "PlanetsFull"}}));
  EXPECT_EQ(events[1]["call"], "primary.loadInterstitial");
  EXPECT_EQ(events[3]["call"], "primary.showInterstitial");
}

TEST(MainMenuContent, TheSettingsPanelTogglesTheMusicRatesSharesAndCloses) {
  const auto r = menu(
      "click /Canvas/settingButton\nclick /Canvas/settingPanel/MusicToggle\nvolume\nsettings\n"
      "click /Canvas/settingPanel/Rate\nclick /Canvas/settingPanel/Share\nclick "
      "/Canvas/RateButton\n"
      "click /Canvas/ShareButton\nclick /Canvas/settingPanel/Close\nstate MainMenu\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("volume")["volume"], 0.0);
  EXPECT_EQ(r.last("settings")["settings"], (Json{{"Muted", 1}}));
  EXPECT_EQ(menuState(r.last("state")), "FFFFTTT");
  const auto events = eventsAt(r, 1);
  EXPECT_EQ(kinds(events),
            (std::vector<std::string>{"volume", "image", "url", "share", "url", "share"}));
  EXPECT_EQ(events[1]["picture"], "icon-music-off");
  EXPECT_EQ(events[2], events[4]) << "the panel and the menu rate alike";
  EXPECT_EQ(events[3], events[5]) << "and share alike";
}

TEST(MainMenuContent, TheBackKeyAsksBeforeQuitting) {
  const auto r = menu(
      "key back\nstate MainMenu\nclick /Canvas/QuitPanel/No\nstate MainMenu\nkey back\nclick "
      "/Canvas/QuitPanel/Yes\n"
      "events\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = r.printed("state");
  EXPECT_EQ(menuState(states[0]), "FFFTTTF");
  EXPECT_EQ(menuState(states[1]), "FFFFTTT");
  EXPECT_EQ(kinds(eventsAt(r, 1)), (std::vector<std::string>{"cancel-quit", "quit"}));
}

struct Rect {
  float x, y, w, h;
  bool meets(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  bool holds(const Rect& o) const {
    return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
  }
};

std::map<std::string, Rect> rectsOf(const Json& layout) {
  std::map<std::string, Rect> out;
  for (const auto& o : layout["layout"]) {
    const auto& r = o["rect"];
    out[o["path"]] = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
  }
  return out;
}

// On a desktop's 16:9 and 4:3 screens and on a phone, the menu's own pieces (title, tagline,
// card, buttons) stand clear of each other, the explore card holds its tiles whole and stands
// clear of the title, the tagline and the corner buttons, and the slim row of topics fits.
TEST(MainMenuContent, NothingOverlapsAndTheExploreCardHoldsItsTilesOnEveryScreen) {
  for (const auto* screen : {"1280 720", "720 1280", "800 600", "1920 1080"}) {
    SCOPED_TRACE(screen);
    const auto r = drive(std::string("screen ") + screen +
                         "\nstart MainMenuFinal\nwait 1\nlayout\n"
                         "click /Canvas/exploreMainButton\nwait 1\nlayout\n"
                         "click /Canvas/explorePanel/Cross\nwait 1\nlayout\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.printed("layout").size(), 3u);
    const auto menuRects = rectsOf(r.printed("layout")[0]);
    for (auto a = menuRects.begin(); a != menuRects.end(); ++a) {
      for (auto b = std::next(a); b != menuRects.end(); ++b) {
        EXPECT_FALSE(a->second.meets(b->second)) << a->first << " meets " << b->first;
      }
    }
    const auto explore = rectsOf(r.printed("layout")[1]);
    ASSERT_TRUE(explore.count("/Canvas/explorePanel"));
    const Rect card = explore.at("/Canvas/explorePanel");
    int tiles = 0;
    for (const auto& [path, rect] : explore) {
      if (path.rfind("/Canvas/explorePanel/", 0) == 0) {
        EXPECT_TRUE(card.holds(rect)) << path << " leaves the card";
        ++tiles;
      }
    }
    EXPECT_GE(tiles, 6);
    for (const auto* path :
         {"/Canvas/Title", "/Canvas/Subtitle", "/Canvas/RateButton", "/Canvas/ShareButton"}) {
      ASSERT_TRUE(explore.count(path)) << path;
      EXPECT_FALSE(card.meets(explore.at(path))) << "the card covers " << path;
    }
    // The slim row that stays after the card closes lies on the screen and holds its topics.
    const auto row = rectsOf(r.printed("layout")[2]);
    ASSERT_TRUE(row.count("/Canvas/explorePanel2"));
    float w = 0, h = 0;
    std::sscanf(screen, "%f %f", &w, &h);
    EXPECT_TRUE((Rect{0, 0, w, h}.holds(row.at("/Canvas/explorePanel2"))));
    for (const auto& [path, rect] : row) {
      if (path.rfind("/Canvas/explorePanel2/", 0) == 0) {
        EXPECT_TRUE(row.at("/Canvas/explorePanel2").holds(rect)) << path << " leaves the row";
      }
    }
  }
}

// On phones either way up (at a pixel ratio of 3) the menu's own pieces stand clear of each
// other too; the explore card lies on the screen as a sheet that scrolls its tiles, each as wide
// as the card allows and inside it across.
TEST(MainMenuContent, OnAPhoneTheMenuStandsClearAndTheExploreCardScrollsItsTiles) {
  for (const auto* screen : {"1080 1920", "1920 1080", "1170 2532", "2532 1170", "1290 2796"}) {
    SCOPED_TRACE(screen);
    const auto r = drive(std::string("screen ") + screen +
                         " 3\nstart MainMenuFinal\nwait 1\nlayout\n"
                         "click /Canvas/exploreMainButton\nwait 1\nlayout\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.printed("layout").size(), 2u);
    const auto menuRects = rectsOf(r.printed("layout")[0]);
    for (auto a = menuRects.begin(); a != menuRects.end(); ++a) {
      for (auto b = std::next(a); b != menuRects.end(); ++b) {
        EXPECT_FALSE(a->second.meets(b->second)) << a->first << " meets " << b->first;
      }
    }
    float w = 0, h = 0;
    std::sscanf(screen, "%f %f", &w, &h);
    const Json& layout = r.printed("layout")[1];
    const auto explore = rectsOf(layout);
    ASSERT_TRUE(explore.count("/Canvas/explorePanel"));
    const Rect card = explore.at("/Canvas/explorePanel");
    EXPECT_TRUE((Rect{0, 0, w, h}.holds(card)));
    bool scrolls = false;
    for (const auto& o : layout["layout"]) {
      if (o["path"] == "/Canvas/explorePanel") scrolls = o.contains("scroll");
    }
    int tiles = 0;
    for (const auto& [path, rect] : explore) {
      if (path.rfind("/Canvas/explorePanel/", 0) != 0) continue;
      EXPECT_GE(rect.x, card.x) << path;
      EXPECT_LE(rect.x + rect.w, card.x + card.w) << path;
      // What the card cannot show at once it scrolls to.
      EXPECT_TRUE(scrolls || card.holds(rect)) << path << " leaves the card";
      ++tiles;
    }
    EXPECT_GE(tiles, 6);
  }
}

}  // namespace
