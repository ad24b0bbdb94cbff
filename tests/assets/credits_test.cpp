// Credits: every shipped file named once, with what its package's copyright file says of it,
// and a map for every material the content draws.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "credits.hpp"
#include "surfaces.hpp"
#include "table.hpp"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The passage layout of Debian copyright files: a field's lines indented, " ." between
// paragraphs, numbered items, dashed sub-items.
constexpr const char* kCopyright = R"(Files: *
Copyright: Somebody
License: GPL-2+
Comment:
 Intro line.
    4.5 All other maps from a site:
        http://example.org/   see section 10
    4.5a Saturn map by a
        maker. "Free to use."
    4.5c These maps are from Celestia
        under the GPL:
        - Venus is from someone
          and modified.
        - Triton is from another.
 .
 Second paragraph
 continues here.
 .
 Third paragraph.
Files: other/*
)";

TEST(QuoteFrom, TakesOnePassageAndStopsWhereTheNextBegins) {
  using assets::Quote;
  using assets::quoteFrom;
  EXPECT_EQ(quoteFrom(kCopyright, {"4.5 All other"}),
            "4.5 All other maps from a site: http://example.org/ see section 10");
  EXPECT_EQ(quoteFrom(kCopyright, {"4.5a Saturn"}), "4.5a Saturn map by a maker. \"Free to use.\"");
  EXPECT_EQ(quoteFrom(kCopyright, {"4.5c These"}),
            "4.5c These maps are from Celestia under the GPL:");
  EXPECT_EQ(quoteFrom(kCopyright, {"- Venus is"}), "Venus is from someone and modified.");
  EXPECT_EQ(quoteFrom(kCopyright, {"Second paragraph"}), "Second paragraph continues here.");
  EXPECT_EQ(quoteFrom(kCopyright, {"Second paragraph", 2}),
            "Second paragraph continues here. Third paragraph.");
  EXPECT_EQ(quoteFrom(kCopyright, {"4.5a Saturn", 1, 1}), "4.5a Saturn map by a");
  EXPECT_EQ(quoteFrom(kCopyright, {"4.6 Missing"}), "");
}

assets::Table shipped() {
  return assets::readTable(ORRERY_ASSET_TABLE);
}

TEST(Credits, NameEveryShippedFileOnceWithItsPackagesOwnWords) {
  const auto table = shipped();
  const auto licences = assets::readLicences(ORRERY_ASSET_LICENCES);
  const auto credits = assets::makeCredits(table, licences, readFile);
  const auto planned = assets::plannedFiles(table);
  ASSERT_EQ(credits.size(), planned.size());
  std::set<std::string> files;
  for (std::size_t i = 0; i < credits.size(); ++i) {
    const auto& c = credits[i];
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.file, planned[i]);
    EXPECT_TRUE(files.insert(c.file).second) << "named twice";
    EXPECT_FALSE(c.title.empty());
    EXPECT_FALSE(c.origin.empty());
    EXPECT_FALSE(c.licence.empty());
    EXPECT_FALSE(c.copyright.empty());
    if (!c.package.empty()) {
      EXPECT_TRUE(std::filesystem::exists(c.source)) << c.source;
    }
  }
  const auto m = assets::compare(credits, planned);
  EXPECT_TRUE(m.uncredited.empty() && m.missing.empty());
  const auto stray = assets::compare(credits, {"maps/earth.jpg", "maps/stray.png"});
  EXPECT_EQ(stray.uncredited, std::vector<std::string>{"maps/stray.png"});
  EXPECT_FALSE(stray.missing.empty());

  // The Jupiter map's terms are the copyright file's, word for word.
  const auto jupiter = std::find_if(credits.begin(), credits.end(),
                                    [](const auto& c) { return c.file == "maps/jupiter.jpg"; });
  ASSERT_NE(jupiter, credits.end());
  EXPECT_NE(jupiter->origin.find("Jupiter map created by James Hastings-Trew from Cassini data."),
            std::string::npos)
      << jupiter->origin;
}

TEST(Credits, ATranscriptionTheCopyrightFileDoesNotHoldFailsTheBuild) {
  const auto table = shipped();
  auto licences = assets::readLicences(ORRERY_ASSET_LICENCES);
  licences["stellarium-4.5e"].licence = "CC0";  // the file says cc-by-sa
  EXPECT_THROW(assets::makeCredits(table, licences, readFile), std::runtime_error);
  licences = assets::readLicences(ORRERY_ASSET_LICENCES);
  licences["stellarium-4.5e"].quote = {{"4.5z No such item"}};
  EXPECT_THROW(assets::makeCredits(table, licences, readFile), std::runtime_error);
}

TEST(Maps, EveryMaterialOfTheContentHasOne) {
  const auto table = shipped();
  std::set<std::string> maps;
  for (const auto& m : table.maps) {
    maps.insert(m.name);
    if (m.make == assets::Make::Surface) {
      EXPECT_TRUE(assets::canGenerateSurface(m.name)) << m.name;
    }
  }
  // Every map the materials table names is made by the build; materials without one (the
  // interiors' layers, particle clouds) are drawn from their colours.
  std::ifstream in(std::string(ORRERY_CONTENT_DIR) + "/materials.json");
  const auto materials = nlohmann::json::parse(in);
  int seen = 0;
  for (const auto& [name, m] : materials.items()) {
    if (!m.is_object()) continue;
    for (const char* key : {"map", "night", "clouds", "normal"}) {
      if (!m.contains(key)) continue;
      ++seen;
      std::string map = m[key].get<std::string>();
      // Normal maps are made beside the colour map they come from.
      if (map.ends_with("-normal")) map.resize(map.size() - 7);
      EXPECT_TRUE(maps.contains(map)) << name << "." << key << " = " << m[key];
    }
    if (m.contains("ring") && m["ring"].contains("map")) {
      EXPECT_TRUE(maps.contains(m["ring"]["map"].get<std::string>())) << name << ".ring.map";
    }
  }
  EXPECT_GT(seen, 40);
}

}  // namespace
