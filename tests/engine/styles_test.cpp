// The styles a scene file may name: each row of the table is reachable by its name, and the
// scene files' guide lists exactly the table's styles with what each is for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/styles.hpp"

namespace {

TEST(Styles, EveryNameFindsItsOwnRowAndNoOther) {
  std::set<std::string> seen;
  for (const engine::StyleInfo& s : engine::styleTable()) {
    EXPECT_TRUE(seen.insert(s.name).second) << "two styles named \"" << s.name << "\"";
    ASSERT_TRUE(engine::styleNamed(s.name).has_value()) << s.name;
    EXPECT_EQ(*engine::styleNamed(s.name), s.style) << s.name;
    EXPECT_EQ(&engine::styleInfo(s.style), &s) << s.name;
  }
  for (const char* wrong : {"primray", "Primary", " panel", "panel ", "icon-close"})
    EXPECT_FALSE(engine::styleNamed(wrong).has_value()) << wrong;
}

TEST(Styles, WhatHoldsTheInputDrawsASurfaceAndWhatIsOnlyTextDrawsNone) {
  for (const engine::StyleInfo& s : engine::styleTable()) {
    if (s.modal) {
      EXPECT_GT(s.veil, 0.0f) << s.name << ": a modal dims what it covers";
      EXPECT_EQ(s.surface, engine::Surface::Panel) << s.name;
    }
    if (s.textOnly) {
      EXPECT_EQ(s.surface, engine::Surface::None) << s.name;
      EXPECT_FALSE(s.modal) << s.name;
    }
    if (s.surface == engine::Surface::Control) {
      EXPECT_GT(s.hover.a, 0.0f) << s.name;
    }
  }
  EXPECT_TRUE(engine::styleInfo(engine::Style::None).textOnly) << "a widget with no style";
}

// The rows of the guide's styles table: "| `NAME` | USE |" between its heading and a blank line.
std::vector<std::pair<std::string, std::string>> documentedStyles() {
  std::ifstream in(std::filesystem::path(ORRERY_SOURCE_DIR) / "docs/scene-files.md");
  std::string line;
  bool inTable = false;
  std::vector<std::pair<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    if (line.rfind("| style | what it is for |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.empty()) break;
    if (line.rfind("|---", 0) == 0) continue;
    const auto open = line.find('`'), close = line.find('`', open + 1);
    const auto bar = line.find("| ", close);
    if (open == std::string::npos || close == std::string::npos || bar == std::string::npos) {
      rows.emplace_back(line, "");
      continue;
    }
    std::string use = line.substr(bar + 2);
    if (use.size() >= 2 && use.substr(use.size() - 2) == " |") use.resize(use.size() - 2);
    rows.emplace_back(line.substr(open + 1, close - open - 1), use);
  }
  return rows;
}

TEST(Styles, TheSceneFilesGuideListsEveryStyleOfTheTable) {
  const auto rows = documentedStyles();
  std::vector<std::pair<std::string, std::string>> want;
  for (const engine::StyleInfo& s : engine::styleTable()) {
    if (*s.name) want.emplace_back(s.name, s.use);
  }
  EXPECT_EQ(rows, want) << "docs/scene-files.md's styles table is the style table's names and "
                           "uses, in its order";
}

}  // namespace
