#include "platform/common/house_ads.hpp"

#include "engine/file_io.hpp"

namespace platform {

std::vector<HouseCard> houseCards() {
  return {
      {"solar-system", "SolarSystem", "topic-solar-system", "The solar system",
       "See every planet on its orbit, placed where it is today.", ""},
      {"planets", "PlanetsFull", "topic-planets", "The planets",
       "Spin all nine worlds and look inside them.", "PlanetInside"},
      {"moons", "MoonsAll", "topic-moons", "The moons",
       "Meet the ice worlds, volcano moons and hidden oceans.", ""},
      {"small-bodies", "smallBodiesF", "topic-small-bodies", "Small bodies",
       "Comets, asteroids and dwarf planets are waiting.", ""},
      {"regions", "RegionMainMesket", "topic-regions", "Beyond the planets",
       "Travel out to the Kuiper belt and the Oort cloud.", ""},
      {"sun", "StarScene", "topic-sun", "The Sun", "Look inside the star that lights them all.",
       "stars"},
  };
}

void loadCardTexts(std::vector<HouseCard>& cards, const std::string& cardsFolder) {
  for (auto& c : cards) {
    std::string text, error;
    if (!engine::readFile(cardsFolder + "/" + c.topic + ".md", engine::file_cap::kText, text,
                          error))
      continue;  // the card keeps its own words
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (!text.empty() && text.size() < 600) c.text = text;
  }
}

HouseAds::HouseAds(std::vector<HouseCard> cards, Clock clock, bool enabled, Timing timing)
    : cards_(std::move(cards)),
      clock_(std::move(clock)),
      enabled_(enabled && !cards_.empty()),
      timing_(timing) {}

void HouseAds::request() {
  if (enabled_ && requestedAt_ < 0.0) requestedAt_ = clock_();
}

bool HouseAds::ready() const {
  if (!enabled_ || showing_ || requestedAt_ < 0.0) return false;
  const double now = clock_();
  return now - requestedAt_ >= timing_.loadDelay && now - lastShown_ >= timing_.interval;
}

bool HouseAds::show(const ReaderAt& at) {
  if (!ready()) return false;
  // The next card in turn that is about another topic than the one the reader is on or has
  // just chosen; with no such card, none shows.
  std::size_t found = cards_.size();
  for (std::size_t i = 0; i < cards_.size() && found == cards_.size(); ++i) {
    const std::size_t k = (next_ + i) % cards_.size();
    if (!cards_[k].about(at.shown) && !cards_[k].about(at.loading)) found = k;
  }
  if (found == cards_.size()) return false;
  current_ = found;
  next_ = (found + 1) % cards_.size();
  showing_ = true;
  shownAt_ = clock_();
  lastShown_ = shownAt_;
  requestedAt_ = -1.0;
  return true;
}

bool HouseAds::showTopic(const std::string& topic) {
  if (!enabled_) return false;
  for (std::size_t k = 0; k < cards_.size(); ++k) {
    if (cards_[k].topic != topic) continue;
    current_ = k;
    next_ = (k + 1) % cards_.size();
    showing_ = true;
    shownAt_ = lastShown_ = clock_();
    requestedAt_ = -1.0;
    return true;
  }
  return false;
}

std::optional<engine::InterstitialView::Shown> HouseAds::shown() const {
  const HouseCard* card = showing();
  if (!card) return std::nullopt;
  return Shown{card->picture, card->title, card->text, closeShown()};
}

bool HouseAds::closeShown() const {
  return showing_ && clock_() - shownAt_ >= timing_.closeDelay;
}

void HouseAds::close() {
  showing_ = false;
}

std::string HouseAds::accept() {
  if (!showing_) return {};
  showing_ = false;
  return cards_[current_].scene;
}

}  // namespace platform
