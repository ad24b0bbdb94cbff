#include "platform/common/house_ads.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

struct HouseAdsTest : ::testing::Test {
  double now = 0.0;
  platform::HouseAds ads{platform::houseCards(), [this] { return now; }};
};

TEST_F(HouseAdsTest, ACardIsReadyAfterItsDelayAndAtMostOneShowsInAnInterval) {
  EXPECT_FALSE(ads.ready()) << "nothing was requested";
  ads.request();
  now = 1.0;
  EXPECT_FALSE(ads.ready()) << "still loading";
  now = 1.5;
  ASSERT_TRUE(ads.ready());
  ASSERT_TRUE(ads.show({"MainMenuFinal", ""}));
  EXPECT_FALSE(ads.ready()) << "a card is on screen";
  ads.close();
  ads.request();
  now = 100.0;
  EXPECT_FALSE(ads.ready()) << "the last card was shown less than three minutes ago";
  EXPECT_FALSE(ads.show({"MainMenuFinal", ""}));
  now = 181.5;
  EXPECT_TRUE(ads.ready());
}

TEST_F(HouseAdsTest, TheCloseControlWaitsTwoSecondsAndTakeMeThereGivesTheTopicScene) {
  ads.request();
  now = 2.0;
  ASSERT_TRUE(ads.show({"SolarSystem", ""}));
  ASSERT_NE(ads.showing(), nullptr);
  EXPECT_NE(ads.showing()->scene, "SolarSystem") << "never an invitation to the screen itself";
  EXPECT_FALSE(ads.closeShown());
  now = 4.0;
  EXPECT_TRUE(ads.closeShown());
  const std::string scene = ads.showing()->scene;
  EXPECT_EQ(ads.accept(), scene);
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_EQ(ads.accept(), "") << "nothing to accept once closed";
}

TEST(HouseAds, WithoutAdsNoCardIsEverReadyAndTheBannerStaysHidden) {
  double now = 0.0;
  platform::HouseAds ads(
      platform::houseCards(), [&] { return now; }, false);
  platform::HousePrimary primary(ads, [] { return platform::ReaderAt{"MainMenuFinal", ""}; });
  platform::HouseSecondary secondary(ads, [] { return platform::ReaderAt{"MainMenuFinal", ""}; });
  primary.loadInterstitial();
  primary.showBanner(320, 50, "bottom-center", 0, "banner");
  now = 1000.0;
  EXPECT_FALSE(primary.isInterstitialReady());
  EXPECT_FALSE(secondary.hasInterstitial("Default"));
  primary.showInterstitial();
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_FALSE(ads.bannerShown());
}

TEST(HouseAds, CardsTakeTheirSentencesFromTheContentAndSkipBadOnes) {
  auto cards = platform::houseCards();
  const std::string dir = ::testing::TempDir() + "/cards";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir + "/planets.md") << "Nine worlds wait for you.\n\n"; }
  { std::ofstream(dir + "/moons.md") << std::string(2000, 'x'); }
  platform::loadCardTexts(cards, dir);
  EXPECT_EQ(cards[1].text, "Nine worlds wait for you.");
  EXPECT_NE(cards[2].text, std::string(2000, 'x')) << "an overlong card text is not taken";
}

// A move between screens asks for the next scene and then fires the ad trigger, while the old
// scene is still on screen: the card must not invite the reader to where it is going, nor to
// where it is, nor to the other screen of the same topic, from any place in the cards' turn.
TEST(HouseAds, TheCardNeverInvitesToTheScreenShownNorToTheOneJustChosen) {
  const std::vector<platform::ReaderAt> moves = {
      {"MainMenuFinal", "SolarSystem"},
      {"MainMenuFinal", "PlanetsFull"},
      {"MainMenuFinal", "MoonsAll"},
      {"MainMenuFinal", "smallBodiesF"},
      {"MainMenuFinal", "RegionMainMesket"},
      {"MainMenuFinal", "StarScene"},
      {"SolarSystem", "PlanetsFull"},
      {"PlanetsFull", "PlanetInside"},
      {"PlanetInside", "PlanetsFull"},
      {"StarScene", "stars"},
      {"stars", "MainMenuFinal"},
      {"MoonsAll", "MainMenuFinal"},
  };
  const auto cards = platform::houseCards();
  double now = 0.0;
  platform::HouseAds ads(cards, [&] { return now; }, true, {0.0, 0.0, 0.0});
  auto topicOf = [&](const std::string& scene) {
    for (const auto& c : cards) {
      if (c.about(scene)) return c.topic;
    }
    return std::string();
  };
  std::set<std::string> invited;
  // Every move from every place in the turn: the turn moves on by one card a show.
  for (std::size_t turn = 0; turn < cards.size(); ++turn) {
    for (const auto& at : moves) {
      SCOPED_TRACE(at.shown + " -> " + at.loading);
      platform::HousePrimary primary(ads, [&] { return at; });
      primary.loadInterstitial();
      ASSERT_TRUE(primary.isInterstitialReady());
      primary.showInterstitial();
      ASSERT_NE(ads.showing(), nullptr);
      const auto& card = *ads.showing();
      EXPECT_NE(card.topic, topicOf(at.loading)) << "invites to the topic just chosen";
      EXPECT_NE(card.topic, topicOf(at.shown)) << "invites to the screen it is on";
      invited.insert(card.topic);
      ads.close();
      now += 1.0;
    }
  }
  EXPECT_EQ(invited.size(), cards.size()) << "every topic still has its turn";
}

// With one card, about the topic just chosen, no card shows; the card stays ready for the next
// move, as the secondary client sees it too.
TEST(HouseAds, NoCardShowsWhenEveryCardIsAboutWhereTheReaderGoes) {
  double now = 0.0;
  platform::HouseAds ads({platform::houseCards()[1]}, [&] { return now; }, true, {0.0, 0.0, 0.0});
  platform::ReaderAt at{"MainMenuFinal", "PlanetsFull"};
  platform::HouseSecondary secondary(ads, [&] { return at; });
  ASSERT_TRUE(secondary.hasInterstitial("Default"));
  secondary.showInterstitial("Default");
  EXPECT_EQ(ads.showing(), nullptr);
  EXPECT_TRUE(ads.ready());
  at = {"PlanetsFull", "MainMenuFinal"};
  secondary.showInterstitial("Default");
  EXPECT_EQ(ads.showing(), nullptr) << "the planets screen is still on screen";
  at = {"MainMenuFinal", "MoonsAll"};
  secondary.showInterstitial("Default");
  ASSERT_NE(ads.showing(), nullptr);
  EXPECT_EQ(ads.showing()->scene, "PlanetsFull");
}

}  // namespace
