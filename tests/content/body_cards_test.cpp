// The cards of the bodies of the model views, as the spots' templates give them: each one reads
// easily, writes its figures in the house style, and names a facts record that holds its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "readability.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Card {
  std::string where;  // template and spot
  Json with;
};

std::vector<Card> shippedCards() {
  std::vector<Card> cards;
  const fs::path dir = fs::path(ORRERY_CONTENT_DIR) / "templates";
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 10 || name.compare(name.size() - 10, 10, "Spots.json") != 0) continue;
    std::ifstream in(entry.path());
    const Json t = Json::parse(in, nullptr, false);
    if (t.is_discarded() || !t.contains("children")) {
      ADD_FAILURE() << name << ": not a table of spots";
      continue;
    }
    for (const auto& c : t["children"]) {
      if (c.value("use", "") != "bodySpot") continue;
      cards.push_back({name + " " + c["with"].value("name", "?"), c["with"]});
    }
  }
  return cards;
}

TEST(BodyCardTexts, EachReadsEasilyAndWritesItsFiguresInTheHouseStyle) {
  const std::vector<Card> cards = shippedCards();
  ASSERT_GE(cards.size(), 32u + 8u + 9u + 6u + 4u) << "every body of every model view";
  // A figure and its unit held apart by a plain space, or a hyphen for a minus sign.
  const std::regex plainSpace(R"(\d (km|°C|K|days|hours|years|minutes|degrees|percent|au)\b)");
  const std::regex hyphenMinus(R"((^|[ (])-\d)");
  for (const Card& c : cards) {
    SCOPED_TRACE(c.where);
    const std::string text = c.with.value("text", "");
    ASSERT_FALSE(text.empty());
    EXPECT_FALSE(c.with.value("title", "").empty());
    EXPECT_FALSE(c.with.value("circles", "").empty());
    const texts_test::ProseCounts counts = texts_test::countProse(text);
    EXPECT_LE(texts_test::fleschKincaidGrade(counts), 8.0)
        << counts.words << " words, " << counts.sentences << " sentences";
    EXPECT_LE(counts.words, 70) << "a card holds one short paragraph";
    EXPECT_FALSE(std::regex_search(text, plainSpace)) << text;
    EXPECT_FALSE(std::regex_search(text, hyphenMinus)) << text;
  }
}

// The size the card draws, from the facts tables as the interface reads them: a record's mean
// radius, or half its mean diameter.
TEST(BodyCardTexts, EachRecordNamedHoldsTheBodysSize) {
  std::set<std::string> sized;
  for (const auto& entry : fs::directory_iterator(fs::path(ORRERY_CONTENT_DIR) / "facts")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const Json table = Json::parse(in, nullptr, false);
    if (table.is_discarded() || !table.contains("bodies")) continue;
    for (const auto& [key, body] : table["bodies"].items()) {
      const Json figures = body.value("figures", Json::object());
      for (const char* size : {"mean_radius_km", "mean_diameter_km"}) {
        if (figures.contains(size) && figures[size].is_number() && figures[size].get<double>() > 0)
          sized.insert(key);
      }
    }
  }
  for (const Card& c : shippedCards()) {
    const std::string record = c.with.value("record", "");
    if (record.empty()) continue;  // a group (the comets) or a region has no one size
    EXPECT_TRUE(sized.count(record)) << c.where << ": no size in record " << record;
  }
}

// The card's size picture draws each body by its thumbnail, named after its record; a body
// without one is a plain tinted disc, which told the reader nothing of the body. Only the Sun is
// drawn as a disc on purpose: its glow would be cut into a band by the frame.
TEST(BodyCardTexts, EachRecordNamedHasItsOwnThumbnail) {
  std::ifstream in(fs::path(ORRERY_CONTENT_DIR) / "pictures.json");
  const Json pictures = Json::parse(in, nullptr, false);
  ASSERT_TRUE(pictures.is_object());
  for (const Card& c : shippedCards()) {
    const std::string record = c.with.value("record", "");
    if (record.empty() || record == "sun") continue;
    EXPECT_TRUE(pictures.contains("thumb-" + record)) << c.where << ": no thumb-" << record;
  }
}

}  // namespace
