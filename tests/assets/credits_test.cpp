// Credits: every shipped file named once, with what its package's copyright file says of it,
// and a map for every material the content draws.
#include <gtest/gtest.h>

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
  // Interiors and the Sun's layers are drawn in flat colours; "-surface" models wear the map
  // of their body.
  const std::regex material(R"re("material"\s*:\s*"([a-z0-9-]+)")re");
  const std::regex layer(R"(-interior$|^sun-(core|radiative-zone|convection-zone|photosphere)$)");
  int seen = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ORRERY_CONTENT_DIR)) {
    if (e.path().extension() != ".json") continue;
    const std::string text = readFile(e.path().string());
    for (std::sregex_iterator it(text.begin(), text.end(), material), end; it != end; ++it) {
      const std::string name = (*it)[1];
      ++seen;
      if (std::regex_search(name, layer)) continue;
      const std::string body = name.ends_with("-surface") && !maps.contains(name)
                                   ? name.substr(0, name.size() - 8)
                                   : name;
      EXPECT_TRUE(maps.contains(body)) << name << " in " << e.path().filename();
    }
  }
  EXPECT_GT(seen, 50);
}

}  // namespace
