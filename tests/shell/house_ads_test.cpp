#include "platform/common/house_ads.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
  ASSERT_TRUE(ads.show("MainMenuFinal"));
  EXPECT_FALSE(ads.ready()) << "a card is on screen";
  ads.close();
  ads.request();
  now = 100.0;
  EXPECT_FALSE(ads.ready()) << "the last card was shown less than three minutes ago";
  EXPECT_FALSE(ads.show("MainMenuFinal"));
  now = 181.5;
  EXPECT_TRUE(ads.ready());
}

TEST_F(HouseAdsTest, TheCloseControlWaitsTwoSecondsAndTakeMeThereGivesTheTopicScene) {
  ads.request();
  now = 2.0;
  ASSERT_TRUE(ads.show("SolarSystem"));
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
  platform::HousePrimary primary(ads, [] { return std::string("MainMenuFinal"); });
  platform::HouseSecondary secondary(ads, [] { return std::string("MainMenuFinal"); });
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

}  // namespace
