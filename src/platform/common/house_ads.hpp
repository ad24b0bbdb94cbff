#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform.hpp"

namespace platform {

// The app is offline, so its two advertising clients are local: an interstitial is a card of
// the app's own that invites the reader to another of its topics. Both clients share one
// schedule: a requested card is ready after a short delay, and at most one card is shown in
// each interval. The window draws the card that is showing and answers its two controls.
struct HouseCard {
  std::string topic;    // "planets"
  std::string scene;    // the scene it invites to, "PlanetsFull"
  std::string picture;  // "topic-planets"
  std::string title;    // "The planets"
  std::string text;     // one inviting sentence
};

// The six topics of the app, with a plain sentence each; `loadCardTexts` replaces the sentences
// with the content's own (content/cards/TOPIC.md).
std::vector<HouseCard> houseCards();
void loadCardTexts(std::vector<HouseCard>& cards, const std::string& cardsFolder);

struct HouseTiming {
  double loadDelay = 1.5;   // from a request to a ready card
  double interval = 180.0;  // at least this long between two cards
  double closeDelay = 2.0;  // before the card's close control appears
};

class HouseAds {
 public:
  using Clock = std::function<double()>;  // seconds
  using Timing = HouseTiming;
  // `enabled` false: clients that never have a card ready (--no-ads).
  HouseAds(std::vector<HouseCard> cards, Clock clock, bool enabled = true, Timing timing = {});

  // What the clients ask.
  void request();
  bool ready() const;
  // Shows the next card, skipping the topic of `currentScene`. False when none is ready.
  bool show(const std::string& currentScene);
  void showBanner() { banner_ = true; }

  // What the window asks.
  const HouseCard* showing() const { return showing_ ? &cards_[current_] : nullptr; }
  bool closeShown() const;
  bool bannerShown() const { return banner_ && enabled_; }
  void close();
  // "Take me there": closes the card and gives the scene to load.
  std::string accept();

 private:
  std::vector<HouseCard> cards_;
  Clock clock_;
  bool enabled_;
  Timing timing_;
  double requestedAt_ = -1.0;
  double lastShown_ = -1e9;
  double shownAt_ = 0.0;
  bool showing_ = false;
  bool banner_ = false;
  std::size_t current_ = 0;
  std::size_t next_ = 0;
};

class HousePrimary : public engine::AdPrimaryClient {
 public:
  HousePrimary(HouseAds& ads, std::function<std::string()> currentScene)
      : ads_(ads), currentScene_(std::move(currentScene)) {}
  void initialize(const std::string&, const std::string&) override {}
  void loadInterstitial() override { ads_.request(); }
  bool isInterstitialReady() override { return ads_.ready(); }
  void showInterstitial() override { ads_.show(currentScene_()); }
  void showBanner(int, int, const std::string&, int, const std::string&) override {
    ads_.showBanner();
  }

 private:
  HouseAds& ads_;
  std::function<std::string()> currentScene_;
};

// The secondary client has its cards at every location.
class HouseSecondary : public engine::AdSecondaryClient {
 public:
  HouseSecondary(HouseAds& ads, std::function<std::string()> currentScene)
      : ads_(ads), currentScene_(std::move(currentScene)) {}
  bool hasInterstitial(const std::string&) override {
    if (!ads_.ready()) ads_.request();
    return ads_.ready();
  }
  void showInterstitial(const std::string&) override { ads_.show(currentScene_()); }

 private:
  HouseAds& ads_;
  std::function<std::string()> currentScene_;
};

}  // namespace platform
