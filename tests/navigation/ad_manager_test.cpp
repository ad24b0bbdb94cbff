// The advertising manager and the ad trigger: the fallback from the primary to the secondary
// client, the trigger before any manager, after the manager's scene is gone, and a second manager.
#include <gtest/gtest.h>

#include "support/drive.hpp"

namespace {

using testing_support::drive;
using testing_support::DriveOptions;
using testing_support::Json;
using testing_support::ofKind;
using testing_support::TempDir;

// The ad client calls of the events, as "call(args)=result".
std::vector<std::string> adCalls(const std::vector<Json>& events) {
  std::vector<std::string> calls;
  for (const auto& e : ofKind(events, "ad")) {
    std::string c = e["call"].get<std::string>();
    if (!e["args"].empty()) {
      c += "(";
      for (std::size_t i = 0; i < e["args"].size(); ++i) {
        const Json& a = e["args"][i];
        c += (i ? "," : "") + (a.is_string() ? a.get<std::string>() : a.dump());
      }
      c += ")";
    }
    if (e.contains("result")) c += e["result"].get<bool>() ? "=true" : "=false";
    calls.push_back(c);
  }
  return calls;
}

struct Fallback {
  bool primary, secondary;
  std::vector<std::string> calls;
};

const Fallback kFallbacks[] = {
    {true,
     true,
     {"primary.loadInterstitial", "primary.isInterstitialReady=true", "primary.showInterstitial"}},
    {true,
     false,
     {"primary.loadInterstitial", "primary.isInterstitialReady=true", "primary.showInterstitial"}},
    {false,
     true,
     {"primary.loadInterstitial", "primary.isInterstitialReady=false",
      "secondary.hasInterstitial(Default)=true", "secondary.showInterstitial(Home Screen)"}},
    {false,
     false,
     {"primary.loadInterstitial", "primary.isInterstitialReady=false",
      "secondary.hasInterstitial(Default)=false"}},
};

std::string readiness(const Fallback& f) {
  return std::string("ads primary ") + (f.primary ? "ready" : "unready") + "\nads secondary " +
         (f.secondary ? "ready" : "unready") + "\n";
}

TEST(AdTrigger, FallsBackFromThePrimaryToTheSecondaryClient) {
  for (const auto& f : kFallbacks) {
    SCOPED_TRACE(readiness(f));
    // Through the trigger of a navigation step, and through ShowInstantiate bound to a control.
    const auto nav = drive("fixture ad_manager SceneChanger\nframe\nevents\n" + readiness(f) +
                           "press SceneChanger.Regions\nevents\n");
    ASSERT_EQ(nav.status, 0) << nav.err;
    const auto events = nav.printed("events").back()["events"];
    EXPECT_EQ(events[0], (Json{{"e", "load"}, {"scene", "RegionMainMesket"}}))
        << "the load comes first";
    EXPECT_EQ(adCalls(std::vector<Json>(events.begin(), events.end())), f.calls);

    const auto op = drive("fixture ad_manager\nframe\nevents\n" + readiness(f) +
                          "press ad_manager.ShowInstantiate\nevents\n");
    const auto opEvents = op.printed("events").back()["events"];
    EXPECT_EQ(adCalls(std::vector<Json>(opEvents.begin(), opEvents.end())), f.calls);
  }
}

TEST(AdTrigger, StartInitialisesThePrimaryClientAndAsksForAnInterstitial) {
  const auto r = drive("fixture ad_manager\nfield ad_manager.banner_id unit-b\nframe\nevents\n");
  EXPECT_EQ(adCalls(r.events()), (std::vector<std::string>{"primary.initialize(unit-b,Instant_id)",
                                                           "primary.loadInterstitial"}));
}

TEST(AdTrigger, WithNoManagerTheTriggerFaultsAfterTheLoadAndTheSceneStillChanges) {
  // The manager of the first run is gone with it: the second run has none.
  const auto r = drive(
      "fixture ad_manager\nframe\nfixture SceneChanger\nevents\nads primary ready\n"
      "press SceneChanger.Planets\nscene\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto events = r.printed("events").back()["events"];
  ASSERT_EQ(events.size(), 3u) << events.dump();
  EXPECT_EQ(events[0], (Json{{"e", "load"}, {"scene", "PlanetsFull"}}));
  EXPECT_EQ(events[1]["e"], "fault");
  EXPECT_EQ(events[1]["in"], "SceneChanger.Planets");
  EXPECT_FALSE(events[1].contains("slot"));
  EXPECT_EQ(events[2], (Json{{"e", "loaded"}, {"scene", "PlanetsFull"}}));
  EXPECT_EQ(r.last("scene")["scene"], "PlanetsFull");
}

TEST(AdTrigger, KeepsWorkingAfterTheManagersSceneIsReplaced) {
  const auto r = drive(
      "start MainMenuFinal\nframe\nclick /Canvas/exploreMainButton\nclick "
      "/Canvas/explorePanel/SolarSystem\n"
      "scene\nevents\nads primary ready\npress SceneChanger.moons\nscene\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.printed("scene")[0]["scene"], "SolarSystem") << "the manager's scene is gone";
  const auto events = r.printed("events").back()["events"];
  EXPECT_TRUE(ofKind(std::vector<Json>(events.begin(), events.end()), "fault").empty())
      << events.dump();
  EXPECT_EQ(
      adCalls(std::vector<Json>(events.begin(), events.end())),
      (std::vector<std::string>{"primary.loadInterstitial", "primary.isInterstitialReady=true",
                                "primary.showInterstitial"}));
  EXPECT_EQ(r.last("scene")["scene"], "MoonsAll");
}

TEST(AdTrigger, EachLoadOfAManagersSceneInitialisesThePrimaryClientAgain) {
  TempDir content;
  const char* scene = R"({"objects": [
    {"name": "Ads", "behaviours": [{"class": "ad_manager", "fields": {"banner_id": "b", "Instant_id": "i"}}]},
    {"name": "Nav", "behaviours": [{"class": "SceneChanger"}]}]})";
  content.write("scenes/SolarSystem.json", scene);
  DriveOptions options;
  options.content = content.path();
  const auto r =
      drive("start SolarSystem\nframe\npress SceneChanger.SolarSystem\nframe\nevents\n", options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(adCalls(r.events()),
            (std::vector<std::string>{
                "primary.initialize(b,i)", "primary.loadInterstitial", "primary.loadInterstitial",
                "primary.isInterstitialReady=false", "secondary.hasInterstitial(Default)=false",
                "primary.initialize(b,i)", "primary.loadInterstitial"}));
}

TEST(AdManager, BannerAndVideo) {
  const auto r = drive(
      "fixture ad_manager\nframe\nevents\nads secondary ready\npress ad_manager.ShowVideo\n"
      "ads primary ready\npress ad_manager.ShowVideo\npress ad_manager.Showbanner\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto events = r.printed("events").back()["events"];
  EXPECT_EQ(adCalls(std::vector<Json>(events.begin(), events.end())),
            (std::vector<std::string>{
                "primary.isInterstitialReady=false",  // no load request, no secondary fallback
                "primary.isInterstitialReady=true", "primary.showInterstitial",
                "primary.showBanner(320,50,bottom-center,5,defaultBanner)"}));
}

}  // namespace
