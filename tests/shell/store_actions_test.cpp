// Rating and sharing: the same links and intent from the main menu and the settings panel, the
// package identifier of the run, and identifiers that must never reach a link.
#include <gtest/gtest.h>

#include "shell/store_actions.hpp"
#include "shell_support.hpp"

namespace {

using shell_test::Json;
using testing_support::drive;
using testing_support::driveBinary;
using testing_support::DriveOptions;
using testing_support::ofKind;

// The first `events` comes before the presses, so the last `events` line holds what the four
// presses caused, in press order: menu rate, settings rate, menu share, settings share. The tests
// below index into that line by this order, so moving a press changes what they check.
const std::string kStoreActions =
    "fixture MainMenu Settings MusicOnOff\nframe\nevents\n"
    "press MainMenu.RateUs\npress Settings.RateUs\npress MainMenu.share\npress "
    "Settings.share\nevents\n";

// Builds the complete event, so comparing against it also fails on a missing, extra or altered
// field. The host macro is a string literal joined to its neighbours at compile time; only the
// package is appended at run time.
Json shareOf(const std::string& package) {
  return Json{{"e", "share"},
              {"action", "android.intent.action.SEND"},
              {"type", "text/plain"},
              {"subject", "Share App"},
              {"text", "https://" ORRERY_STORE_WEB_HOST "/store/apps/details?id=" + package},
              {"chooser", "Share Via"}};
}

TEST(StoreActions, TheMenuAndTheSettingsPanelRateAndShareAlike) {
  DriveOptions options;
  options.package = "org.example.sky_watch2";
  const auto r = drive(kStoreActions, options);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto events = r.printed("events").back()["events"];
  const Json url{{"e", "url"}, {"url", "market://details?id=org.example.sky_watch2"}};
  // Comparing the whole array pins count and order together, so one stray event from either screen
  // fails the test.
  EXPECT_EQ(events, Json::array({url, url, shareOf("org.example.sky_watch2"),
                                 shareOf("org.example.sky_watch2")}))
      << "nothing but the two links and the two intents: no panel change, load or ad";
}

TEST(StoreActions, LinksEndWithThePackageIdentifierOfTheRun) {
  // Through the binary as a user runs it: the default is the build's identifier, --package
  // stands for another build's.
  for (const std::string& package : {std::string(), std::string("net.other.build")}) {
    SCOPED_TRACE(package);
    std::vector<std::string> args;
    // An empty package leaves the argument list empty, which is what exercises the binary's
    // default identifier.
    if (!package.empty()) args = {"--package", package};
    const auto r = driveBinary(kStoreActions, args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto events = r.printed("events").back()["events"];
    ASSERT_EQ(events.size(), 4u) << events.dump();
    const std::string id = package.empty() ? std::string(ORRERY_PACKAGE_ID) : package;
    // Index 0 is the menu's rating and index 3 the settings panel's share, so one link and one
    // intent are checked, each from a different screen.
    EXPECT_EQ(events[0]["url"], "market://details?id=" + id);
    EXPECT_EQ(events[3], shareOf(id));
  }
}

// Identifiers that must never reach a link, a shell or the store.
const char* const kBadIds[] = {
    "com.example'app",
    "com.example\"app",
    "com.example app",
    "com.example;touch pwned",
    "com.example$(touch pwned)",
    "com.example`id`",
    "com.example&x",
    "com.example|x",
    "com.example/../x",
    "com.example?id=other",
    "com.example#x",
    "com.example\nx",
    "com.exämple",
    "",
};

TEST(StoreActions, ABadPackageIdentifierFaultsAndNothingReachesTheStore) {
  for (const char* id : kBadIds) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(orrery::validPackageId(id));
    if (!*id) continue;  // the driver takes an empty --package as "the build's own"
    DriveOptions options;
    options.package = id;
    // The extra press follows the last `events`, so its own events stay out of the fault list;
    // only the `state` line shows its effect.
    const auto r = drive(kStoreActions + "press MainMenu.exploreButton\nstate MainMenu\n", options);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto all = r.printed("events").back()["events"];
    const std::vector<Json> events(all.begin(), all.end());
    EXPECT_TRUE(ofKind(events, "url").empty()) << all.dump();
    EXPECT_TRUE(ofKind(events, "share").empty()) << all.dump();
    const auto faults = ofKind(events, "fault");
    // One fault for each press: a refused identifier stops that operation alone, and the run still
    // ends with status 0.
    ASSERT_EQ(faults.size(), 4u) << all.dump();
    EXPECT_EQ(faults[0]["in"], "MainMenu.RateUs");
    EXPECT_EQ(faults[3]["in"], "Settings.share");
    EXPECT_NE(faults[0]["what"].get<std::string>().find("may hold only letters, digits"),
              std::string::npos);
    EXPECT_EQ(r.last("state")["slots"]["explorePanel"], true) << "the app goes on";
  }
}

TEST(StoreActions, GoodIdentifiersAreTakenAsTheyAre) {
  for (const char* id : {"a", "com.orrery.solarsystem", "Org_Example.App9", "x.y_z.0"}) {
    // Accepted forms include a single letter with no dot, capitals, underscores, and a part made
    // only of a digit, as in "x.y_z.0".
    EXPECT_TRUE(orrery::validPackageId(id)) << id;
    EXPECT_EQ(orrery::rateLink(id), std::string("market://details?id=") + id);
    EXPECT_EQ(orrery::storeWebLink(id),
              std::string("https://" ORRERY_STORE_WEB_HOST "/store/apps/details?id=") + id);
  }
  // Both builders check the identifier themselves, so a caller that skips validPackageId gets an
  // exception instead of a link.
  EXPECT_THROW(orrery::rateLink("a b"), engine::Fault);
  EXPECT_THROW(orrery::storeWebLink("a'b"), engine::Fault);
}

}  // namespace
