#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.hpp"

namespace platform {

// The app is offline, so its two advertising clients are local: an interstitial is a card of
// the app's own that invites the reader to another of its topics. Both clients share one
// schedule: a requested card is ready after a short delay, and at most one card is shown in
// each interval. The card that shows is a panel of the scene, which reads it through
// engine::InterstitialView.
struct HouseCard {
  std::string topic;    // "planets"
  std::string scene;    // the scene it invites to, "PlanetsFull"
  std::string picture;  // "topic-planets"
  std::string title;    // "The planets"
  std::string text;     // one inviting sentence
  std::string inner;    // the topic's second screen, reached from the first ("PlanetInside")

  // Whether the card is about the screen `name` (the one it invites to, or its second one).
  bool about(const std::string& name) const {
    return !name.empty() && (name == scene || name == inner);
  }
};

// Where the reader is when a card is asked for: a move between screens fires the ad trigger
// right after it asks for the next scene, so the scene on screen is the one being left and
// `loading` the one the reader has just chosen.
struct ReaderAt {
  std::string shown;
  std::string loading;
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

class HouseAds : public engine::InterstitialView {
 public:
  using Clock = std::function<double()>;  // seconds
  using Timing = HouseTiming;
  // `enabled` false: clients that never have a card ready (--no-ads).
  HouseAds(std::vector<HouseCard> cards, Clock clock, bool enabled = true, Timing timing = {});

  // What the clients ask.
  void request();
  bool ready() const;
  // Shows the next card in turn that is about neither the screen shown nor the one being
  // loaded. False when none is ready.
  bool show(const ReaderAt& at);
  void showBanner() { banner_ = true; }

  // The card of `topic` at once, whatever the schedule (the driver's stand-in for a shown
  // interstitial); false for a topic with no card, or with cards turned off.
  bool showTopic(const std::string& topic);

  // What the card's panel and the hosts ask.
  const HouseCard* showing() const { return showing_ ? &cards_[current_] : nullptr; }
  bool closeShown() const;
  bool bannerShown() const { return banner_ && enabled_; }
  std::optional<Shown> shown() const override;
  void close() override;
  // "Take me there": closes the card and gives the scene to load.
  std::string accept() override;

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
  HousePrimary(HouseAds& ads, std::function<ReaderAt()> at) : ads_(ads), at_(std::move(at)) {}
  void initialize(const std::string&, const std::string&) override {}
  void loadInterstitial() override { ads_.request(); }
  bool isInterstitialReady() override { return ads_.ready(); }
  void showInterstitial() override { ads_.show(at_()); }
  void showBanner(int, int, const std::string&, int, const std::string&) override {
    ads_.showBanner();
  }

 private:
  HouseAds& ads_;
  std::function<ReaderAt()> at_;
};

// The secondary client has its cards at every location.
class HouseSecondary : public engine::AdSecondaryClient {
 public:
  HouseSecondary(HouseAds& ads, std::function<ReaderAt()> at) : ads_(ads), at_(std::move(at)) {}
  bool hasInterstitial(const std::string&) override {
    if (!ads_.ready()) ads_.request();
    return ads_.ready();
  }
  void showInterstitial(const std::string&) override { ads_.show(at_()); }

 private:
  HouseAds& ads_;
  std::function<ReaderAt()> at_;
};

}  // namespace platform
