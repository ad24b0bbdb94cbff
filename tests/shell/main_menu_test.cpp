// The main menu's controller: each operation's shows and hides, the two timed halves of closing
// the explore panel, the back key's quit panel, and the one slot it tests before use.
#include <gtest/gtest.h>

#include "shell_support.hpp"

namespace {

using shell_test::eventsAt;
using shell_test::Json;
using shell_test::kinds;
using shell_test::menuState;
using testing_support::drive;
using testing_support::DriveOptions;
using testing_support::DriveResult;
using testing_support::TempDir;

DriveOptions withPackage() {
  DriveOptions o;
  o.package = "org.example.menu";
  return o;
}

// A fixture menu, started (the start step has hidden explorePanel), with an advertising
// manager beside it so that an ad trigger would show, then `script`.
DriveResult menu(const std::string& script) {
  return drive("fixture MainMenu ad_manager\nframe\nevents\n" + script, withPackage());
}

struct OpCase {
  const char* op;
  const char* setup;  // `set` lines that make the mixed starting state
  const char* before;
  const char* after;         // settingPanel explorePanel explorePanel2 QuitPanel exploreMainButton
                             // settingButton objectNamed
  std::vector<Json> events;  // everything but slot changes, in the operation's frame
};

const OpCase kOps[] = {
    {"exploreButton",
     "set MainMenu.explorePanel2 on\nset MainMenu.settingButton off\n",
     "TFTTTFT",
     "TTFTFFF",
     {}},
    {"Cross",
     "set MainMenu.explorePanel on\nset MainMenu.explorePanel2 off\nset MainMenu.exploreMainButton "
     "off\n"
     "set MainMenu.settingButton off\nset MainMenu.objectNamed off\n",
     "TTFTFFF",
     "FTFTTTT",
     {}},
    {"CrossInvk",
     "set MainMenu.explorePanel on\nset MainMenu.explorePanel2 off\n",
     "TTFTTTT",
     "TFTTTTT",
     {}},
    {"Cross1Invk", "", "TFTTTTT", "TFFTTTT", {}},
    {"SettingButton", "set MainMenu.settingPanel off\n", "FFTTTTT", "TFTTTFT", {}},
    {"No", "set MainMenu.objectNamed off\n", "TFTTTTF", "TFTFTTT", {Json{{"e", "cancel-quit"}}}},
    {"yes", "", "TFTTTTT", "TFTTTTT", {Json{{"e", "quit"}}}},
    {"Cross1",
     "",
     "TFTTTTT",
     "TFTTTTT",
     {Json{{"e", "animator"}, {"object", "/MainMenu/explorePanel2"}, {"enabled", true}}}},
    {"animOff",
     "",
     "TFTTTTT",
     "TFTTTTT",
     {Json{{"e", "animator"}, {"object", "/MainMenu/explorePanel"}, {"enabled", false}}}},
    {"RateUs",
     "",
     "TFTTTTT",
     "TFTTTTT",
     {Json{{"e", "url"}, {"url", "market://details?id=org.example.menu"}}}},
};

TEST(MainMenu, EachOperationSetsExactlyItsSlotsAndFiresNoAdTriggerAndNoLoad) {
  for (const auto& c : kOps) {
    SCOPED_TRACE(c.op);
    const std::string press = std::string("press MainMenu.") + c.op + "\nstate MainMenu\nevents\n";
    const auto r = menu(std::string(c.setup) + "state MainMenu\n" + press + press);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto states = r.printed("state");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(menuState(states[0]), c.before);
    EXPECT_EQ(menuState(states[1]), c.after);
    EXPECT_EQ(menuState(states[2]), c.after) << "a second press leaves the same scene";
    std::vector<Json> other;
    for (const auto& e : eventsAt(r, 1)) {
      if (e["e"] != "image") other.push_back(e);
    }
    EXPECT_EQ(Json(other), Json(c.events)) << "neither an ad trigger, a load nor anything else";
  }
}

TEST(MainMenu, StartHidesTheExplorePanelEvenWhenTheContentShowsIt) {
  const auto r = drive("fixture MainMenu\nstate MainMenu\nframe\nstate MainMenu\n");
  const auto states = r.printed("state");
  EXPECT_EQ(menuState(states[0]), "TTTTTTT");
  EXPECT_EQ(menuState(states[1]), "TFTTTTT");
}

// With frames of 0.1 s, a call asked for in frame k runs at the end of frame k + 5.
const std::string kTenthFrames = "dt 0.1\n";

TEST(MainMenu, ClosingTheExplorePanelRunsInTwoHalvesHalfASecondApart) {
  const auto r = menu(
      kTenthFrames +
      "press MainMenu.exploreButton\npress MainMenu.Cross\nframe 4\nstate MainMenu\nevents\n"
      "frame\nstate MainMenu\nevents\n"
      "press MainMenu.Cross1\nframe 4\nstate MainMenu\nevents\nframe\nstate MainMenu\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = r.printed("state");
  EXPECT_EQ(menuState(states[0]), "FTFTTTT") << "the menu is back at once, the panel still up";
  EXPECT_EQ(kinds(eventsAt(r, 1)), std::vector<std::string>{});
  EXPECT_EQ(menuState(states[1]), "FFTTTTT") << "half a second later the second form replaces it";
  EXPECT_EQ(eventsAt(r, 2), (std::vector<Json>{Json{{"e", "call"}, {"op", "MainMenu.CrossInvk"}}}));
  EXPECT_EQ(menuState(states[2]), "FFTTTTT") << "the second form stays while its animation plays";
  EXPECT_EQ(eventsAt(r, 3),
            (std::vector<Json>{Json{
                {"e", "animator"}, {"object", "/MainMenu/explorePanel2"}, {"enabled", true}}}));
  EXPECT_EQ(menuState(states[3]), "FFFTTTT");
  EXPECT_EQ(eventsAt(r, 4),
            (std::vector<Json>{Json{{"e", "call"}, {"op", "MainMenu.Cross1Invk"}}}));
}

TEST(MainMenu, OpeningWithinHalfASecondAfterCrossIsUndoneByThePendingCall) {
  const auto r = menu(
      kTenthFrames +
      "press MainMenu.exploreButton\npress MainMenu.Cross\nframe 2\npress MainMenu.exploreButton\n"
      "state MainMenu\nframe\nstate MainMenu\nframe\nstate MainMenu\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = r.printed("state");
  EXPECT_EQ(menuState(states[0]), "FTFTFTF") << "the panel opens again";
  EXPECT_EQ(menuState(states[1]), "FTFTFTF");
  EXPECT_EQ(menuState(states[2]), "FFTTFTF")
      << "then the call from Cross hides it and shows the second form";
}

TEST(MainMenu, TwoQuickCrossPressesScheduleTwoCallsAndTheSecondChangesNothing) {
  const auto r = menu(
      kTenthFrames +
      "press MainMenu.exploreButton\npress MainMenu.Cross\npress MainMenu.Cross\nframe 3\n"
      "events\nframe\nstate MainMenu\nevents\nframe\nstate MainMenu\nevents\nframe 10\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const Json call{{"e", "call"}, {"op", "MainMenu.CrossInvk"}};
  EXPECT_TRUE(eventsAt(r, 1).empty());
  EXPECT_EQ(eventsAt(r, 2), std::vector<Json>{call});
  EXPECT_EQ(eventsAt(r, 3), std::vector<Json>{call});
  EXPECT_TRUE(eventsAt(r, 4).empty()) << "no third call";
  const auto states = r.printed("state");
  EXPECT_EQ(menuState(states[0]), "FFTTTTT");
  EXPECT_EQ(menuState(states[1]), "FFTTTTT");
}

TEST(MainMenu, ASceneLoadDropsThePendingCalls) {
  TempDir content;
  content.write("scenes/SolarSystem.json", R"({"objects": [{"name": "Empty"}]})");
  DriveOptions options;
  options.content = content.path();
  const auto script = [](const char* third) {
    return kTenthFrames +
           "fixture MainMenu SceneChanger\nframe\npress MainMenu.Cross\npress MainMenu.Cross1\n"
           "frame 2\n" +
           third + "\nscene\nframe 20\nevents\n";
  };
  const auto calls = [](const testing_support::DriveResult& r) {
    std::vector<std::string> ops;
    for (const auto& e : testing_support::ofKind(r.events(), "call")) ops.push_back(e["op"]);
    return ops;
  };
  // Without the load, both presses' calls come due.
  const auto stay = drive(script("frame"), options);
  ASSERT_EQ(stay.status, 0) << stay.err;
  EXPECT_EQ(calls(stay), (std::vector<std::string>{"MainMenu.CrossInvk", "MainMenu.Cross1Invk"}));

  const auto r = drive(script("press SceneChanger.SolarSystem"), options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("scene")["scene"], "SolarSystem");
  EXPECT_EQ(calls(r), std::vector<std::string>{});
}

TEST(MainMenu, TheBackKeyOpensTheQuitPanelOnceAndNeverClosesItOrQuits) {
  const auto r = menu(
      "set MainMenu.QuitPanel off\npress MainMenu.exploreButton\nkey back\nstate MainMenu\nkey "
      "back\nstate MainMenu\nkey back 5\n"
      "state MainMenu\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& s : r.printed("state")) {
    EXPECT_EQ(menuState(s), "TTFTFTF") << "the quit panel over the open explore panel";
  }
  EXPECT_TRUE(kinds(eventsAt(r, 1)) == std::vector<std::string>{}) << "no quit, no load, no ad";
}

TEST(MainMenu, HoldingTheBackKeyActsOnce) {
  // With the quit panel's slot empty each action faults, so the faults count the actions.
  const auto r = menu("clear MainMenu.QuitPanel\nkey back 6\nevents\nstate MainMenu\n");
  const auto events = eventsAt(r, 1);
  ASSERT_EQ(events.size(), 1u) << Json(events).dump();
  EXPECT_EQ(events[0]["in"], "MainMenu.update");
  EXPECT_EQ(events[0]["slot"], "QuitPanel");
  EXPECT_EQ(menuState(r.last("state")), "TFT-TTT")
      << "the quit panel comes first, so the backdrop stays when it cannot be shown";
}

TEST(MainMenu, CrossWithTheSettingsPanelMissingStillRestoresTheMenuAndSchedulesTheSecondForm) {
  for (const char* missing : {"clear MainMenu.settingPanel", "destroy MainMenu.settingPanel"}) {
    SCOPED_TRACE(missing);
    const auto r =
        menu(kTenthFrames + missing +
             "\npress MainMenu.exploreButton\npress MainMenu.Cross\nstate MainMenu\nframe 5\n"
             "state MainMenu\nevents\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto states = r.printed("state");
    EXPECT_EQ(menuState(states[0]), "-TFTTTT");
    EXPECT_EQ(menuState(states[1]), "-FTTTTT");
    EXPECT_EQ(kinds(eventsAt(r, 1)), std::vector<std::string>{"call"}) << "no fault";
  }
}

TEST(MainMenu, AnEmptySlotStopsTheOperationThere) {
  struct Case {
    const char* setup;
    const char* op;
    const char* after;
    const char* slot;
    std::vector<std::string> events;  // the kinds of every event of the run, in order
  };
  const Case cases[] = {
      // Cross shows the three menu controls in order and schedules nothing after a fault.
      {"set MainMenu.exploreMainButton off\nset MainMenu.objectNamed off\nclear "
       "MainMenu.settingButton",
       "Cross",
       "FFTTT-F",
       "settingButton",
       {"fault"}},
      {"set MainMenu.explorePanel2 on\nclear MainMenu.explorePanel",
       "exploreButton",
       "T-TTFTT",
       "explorePanel",
       {"fault"}},
      {"set MainMenu.explorePanel2 off\nclear MainMenu.explorePanel",
       "CrossInvk",
       "T-FTTTT",
       "explorePanel",
       {"fault"}},
      // The platform hears the cancel before the panel is touched.
      {"clear MainMenu.QuitPanel\nset MainMenu.objectNamed off",
       "No",
       "TFT-TTF",
       "QuitPanel",
       {"cancel-quit", "fault"}},
      {"clear MainMenu.settingPanel", "SettingButton", "-FTTTTT", "settingPanel", {"fault"}},
      {"strip MainMenu.explorePanel2 animator", "Cross1", "TFTTTTT", "explorePanel2", {"fault"}},
      {"strip MainMenu.explorePanel animator", "animOff", "TFTTTTT", "explorePanel", {"fault"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    const auto r = menu(kTenthFrames + c.setup + "\npress MainMenu." + c.op +
                        "\nframe 10\nstate MainMenu\nevents\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(menuState(r.last("state")), c.after);
    const auto events = testing_support::ofKind(eventsAt(r, 1), "fault");
    ASSERT_EQ(events.size(), 1u) << Json(eventsAt(r, 1)).dump();
    EXPECT_EQ(events[0]["in"], std::string("MainMenu.") + c.op);
    EXPECT_EQ(events[0]["slot"], c.slot);
    EXPECT_TRUE(testing_support::ofKind(eventsAt(r, 1), "call").empty())
        << "nothing after the fault";
    EXPECT_EQ(kinds(eventsAt(r, 1)), c.events);
  }
}

}  // namespace
