// The reading-panel texts as shipped, content/texts/SCENE/NAME.md: each long enough and shaped
// as its kind asks, free of placeholders, its facts in agreement with the facts tables, its
// easy texts easy, and every reading panel of the finished scenes with its text. Each test
// lists every fault of every text in one message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/scene_file.hpp"
#include "facts_tables.hpp"
#include "panel_text.hpp"
#include "readability.hpp"
#include "reading_panels.hpp"

namespace texts_test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = ORRERY_CONTENT_DIR;

constexpr double kEasiestGrade = 8.0;

struct Text {
  std::string id;  // "SCENE/NAME"
  std::string name;
  std::string bytes;
};

std::vector<Text> shippedTexts() {
  std::vector<Text> texts;
  for (const auto& [scene, names] : textFiles(kContent)) {
    for (const std::string& name : names) {
      std::ifstream in(kContent / "texts" / scene / (name + ".md"), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      texts.push_back({scene + "/" + name, name, bytes.str()});
    }
  }
  return texts;
}

// One line per text at fault: "SCENE/NAME: problem; problem".
class Report {
 public:
  void add(const std::string& id, const std::vector<std::string>& problems) {
    if (problems.empty()) return;
    out_ << "\n  " << id << ": ";
    for (std::size_t i = 0; i < problems.size(); ++i) out_ << (i ? "; " : "") << problems[i];
    ++count_;
  }
  void add(const std::string& id, const std::string& problem) {
    add(id, std::vector<std::string>{problem});
  }
  int count() const { return count_; }
  std::string str() const { return out_.str(); }

 private:
  std::ostringstream out_;
  int count_ = 0;
};

#define EXPECT_NO_FAULTS(report) \
  EXPECT_EQ((report).count(), 0) << (report).count() << " at fault:" << (report).str()

// --- The counters and checks themselves, on words and texts whose answers are known. ---

TEST(Readability, CountsTheSyllablesOfEnglishWords) {
  const std::pair<const char*, int> kWords[] = {
      {"cat", 1},       {"the", 1},       {"year", 1},        {"you", 1},        {"make", 1},
      {"makes", 1},     {"named", 1},     {"whole", 1},       {"sphere", 1},     {"moons", 1},
      {"water", 2},     {"planet", 2},    {"table", 2},       {"tables", 2},     {"little", 2},
      {"wanted", 2},    {"places", 2},    {"boxes", 2},       {"giant", 2},      {"million", 2},
      {"nation", 2},    {"being", 2},     {"science", 2},     {"Neptune", 2},    {"ocean", 2},
      {"Mercury’s", 3}, {"Jupiter", 3},   {"Uranus", 3},      {"atmosphere", 3}, {"radio", 3},
      {"helium", 3},    {"actual", 3},    {"idea", 3},        {"beautiful", 3},  {"period", 3},
      {"volcanoes", 3}, {"gravity", 3},   {"temperature", 4}, {"diameter", 4},   {"January", 4},
      {"Galileo", 4},   {"astronomy", 4}, {"observatory", 5}, {"2016", 0},
  };
  for (const auto& [word, expected] : kWords) EXPECT_EQ(syllables(word), expected) << word;
}

TEST(Readability, GradesBySentencesWordsAndSyllables) {
  const ProseCounts cat = countProse("The cat sat on the mat.");
  EXPECT_EQ(cat.sentences, 1);
  EXPECT_EQ(cat.words, 6);
  EXPECT_EQ(cat.syllables, 6);
  EXPECT_NEAR(fleschKincaidGrade(cat), 0.39 * 6 + 11.8 - 15.59, 1e-9);

  // Decimals and numbers end no sentence and are no words; a line break ends one.
  const ProseCounts mixed = countProse("It is 4.6 billion years old\nIs it? Yes!");
  EXPECT_EQ(mixed.sentences, 3);
  EXPECT_EQ(mixed.words, 8);

  const double easy = fleschKincaidGrade(countProse(
      "Mars is red. It is cold. It has two small moons. You could not breathe its air."));
  const double hard = fleschKincaidGrade(countProse(
      "Gravitational perturbations attributable to an undiscovered, distant, substantially "
      "massive planetary companion could plausibly explain the anomalous orbital alignment "
      "characterising extreme trans-Neptunian objects."));
  EXPECT_LT(easy, 3.0);
  EXPECT_GT(hard, 16.0);
}

TEST(PanelChecks, KindsComeFromTheName) {
  const std::pair<const char*, Kind> kNames[] = {
      {"murcuryInDepthPanel", Kind::InDepth},    {"sunInDethPanel", Kind::InDepth},
      {"murcuryFactPanel", Kind::Facts},         {"UranusFactsPanel", Kind::Facts},
      {"plutoBasicFactsPanel", Kind::Other},     {"mercuryFaqPanel", Kind::Questions},
      {"mercury10ThingPanel", Kind::TenThings},  {"venusTenThingPanel", Kind::TenThings},
      {"saturnTenThingsPanel", Kind::TenThings}, {"planetxOverViewPanel", Kind::Other},
      {"Canvas.Moon.moonReading", Kind::Other},
  };
  for (const auto& [name, kind] : kNames) EXPECT_EQ(kindOf(name), kind) << name;
  EXPECT_TRUE(mustReadEasily("planetxOverViewPanel"));
  EXPECT_TRUE(mustReadEasily("plutoBasicFactsPanel"));
  EXPECT_FALSE(mustReadEasily("plutoFactsPanel"));
}

std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i % 12 == 11) ? "word.\n" : "word ";
  return s;
}

std::string tenItems(int from, int to) {
  std::string s = "An intro line.\n\n";
  for (int i = from; i <= to; ++i) s += std::to_string(i) + ". Item " + std::to_string(i) + ".\n";
  return s;
}

bool mentions(const std::vector<std::string>& problems, const std::string& part) {
  for (const std::string& p : problems) {
    if (p.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(PanelChecks, FindEveryFaultOfABadText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> expected;  // parts of the problems it must report; none: good
  };
  const std::string article = "## One\n\n" + words(200) + "\n\n## Two\n\n" + words(200);
  const Case kCases[] = {
      {"marsInDepthPanel", article, {}},
      {"marsInDepthPanel", "## One\n\n" + words(250), {"words (in depth", "1 subheadings"}},
      {"marsInDepthPanel", article + "\n\n" + words(400), {"words (in depth: 300 to 700)"}},
      {"marsMoonsPanel", words(119), {"119 words (at least 120)"}},
      {"marsMoonsPanel", words(130), {}},
      {"marsTenThingPanel", tenItems(1, 10), {}},
      {"marsTenThingPanel", tenItems(1, 9), {"not 1 to 10"}},
      {"marsTenThingPanel", tenItems(1, 11), {"not 1 to 10"}},
      {"marsTenThingPanel", tenItems(2, 11), {"not 1 to 10"}},
      {"marsTenThingPanel", tenItems(1, 10) + "\nA closing line.\n", {"besides the ten items"}},
      {"marsTenThingPanel",
       "1. One. Two. Three. Four.\n" + tenItems(2, 10).substr(16),
       {"item 1 has 4 sentences"}},
      {"marsFaqPanel",
       "## Why?\n\nBecause.\n\n## How?\n\nSo.\n\n## What?\n\nThat.\n\n## Who?\n\n"
       "Them.\n\n## Where?\n\nThere.\n",
       {}},
      {"marsFaqPanel",
       "## Why?\n\nBecause.\n\n## How?\n\nSo.\n\n## What?\n\nThat.\n\n## Who?\n\n"
       "Them.\n\n## Where\n\nThere.\n",
       {"4 \"## ...?\" questions"}},
      {"marsFaqPanel",
       "## Why?\n\n## How?\n\nSo.\n\n## What?\n\nThat.\n\n## Who?\n\nThem.\n\n"
       "## Where?\n\nThere.\n",
       {"\"Why?\" has no answer"}},
      {"marsMoonsPanel", words(130) + " TODO", {"placeholder \"todo\""}},
      {"marsMoonsPanel", words(130) + " Lorem ipsum", {"placeholder \"lorem\""}},
      {"marsMoonsPanel", words(130) + " a placeholder", {"placeholder \"placeholder\""}},
      {"marsMoonsPanel", words(130) + " tbd", {"placeholder \"tbd\""}},
      {"marsMoonsPanel", words(130) + " XXX", {"placeholder \"xxx\""}},
      {"marsMoonsPanel", words(130) + " and so on...", {"placeholder \"...\""}},
      {"marsMoonsPanel", words(130) + " [citation]", {"square bracket"}},
      {"marsMoonsPanel", "# Title\n\n" + words(130), {"a heading other than"}},
      {"marsMoonsPanel", words(130) + "<b>bold</b>", {"HTML"}},
      {"marsMoonsPanel", words(130) + "caf\xC3", {"invalid UTF-8"}},
      {"marsMoonsPanel", words(130) + "\xC0\xAF", {"invalid UTF-8"}},
      {"marsMoonsPanel", words(130) + "\xED\xA0\x80", {"invalid UTF-8"}},
      {"marsMoonsPanel", words(130) + " −65 °C and 3,389.5 km, 6.417 × 10^23 kg", {}},
  };
  for (const Case& c : kCases) {
    const std::vector<std::string> problems = textProblems(c.name, c.text);
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    SCOPED_TRACE(std::string(c.name) + ": " + c.text.substr(0, 60));
    if (c.expected.empty()) {
      EXPECT_TRUE(problems.empty()) << all;
    }
    for (const std::string& part : c.expected) EXPECT_TRUE(mentions(problems, part)) << all;
  }
}

TEST(PanelChecks, ReadNumbersAsTheFactsTablesWriteThem) {
  EXPECT_EQ(numbersIn("- **Mean radius:** 3,389.5 km, about 0.53 of Earth’s (1 in 2)."),
            (std::vector<std::string>{"3389.5", "0.53", "1", "2"}));
  EXPECT_EQ(numbersIn("Nights fall to −180 °C, or -180; Mars-2 is no sign. It ends in 2015."),
            (std::vector<std::string>{"-180", "-180", "2", "2015"}));
  EXPECT_EQ(numbersIn("Mass: 6.417 × 10^23 kg; S/2004 and 13–16 years."),
            (std::vector<std::string>{"6.417 × 10^23", "2004", "13", "16"}));
  EXPECT_EQ(canonicalNumber("88.0"), canonicalNumber("88"));
  EXPECT_EQ(canonicalNumber("0.38700000000000001"), "0.387");
  EXPECT_NE(canonicalNumber("0.387"), canonicalNumber("0.38"));
}

// --- The shipped texts. ---

TEST(Texts, EachIsLongEnoughShapedByItsKindAndFreeOfPlaceholders) {
  const std::vector<Text> texts = shippedTexts();
  Report report;
  for (const Text& t : texts) report.add(t.id, textProblems(t.name, t.bytes));
  // Every file sits at texts/SCENE/NAME.md.
  ASSERT_TRUE(fs::is_directory(kContent / "texts"));
  for (const auto& entry : fs::recursive_directory_iterator(kContent / "texts")) {
    const fs::path rel = fs::relative(entry.path(), kContent / "texts");
    const auto depth = std::distance(rel.begin(), rel.end());
    if (entry.is_regular_file() && (depth != 2 || entry.path().extension() != ".md")) {
      report.add(rel.string(), "not a text: texts hold SCENE/NAME.md files only");
    }
  }
  EXPECT_NO_FAULTS(report);
}

// Every facts text is listed by a record and writes only that record's figures; so does any
// other text a record lists (a basic-facts panel may draw on the table too).
TEST(Texts, FactsPanelsWriteOnlyFiguresOfTheirRecords) {
  const FactsTables tables = loadFactsTables(kContent);
  Report report;
  for (const std::string& fault : tables.faults) report.add("facts", fault);
  std::set<std::string> texts;
  for (const Text& t : shippedTexts()) {
    texts.insert(t.id);
    const auto figures = tables.numbersOfPanel.find(t.id);
    if (figures == tables.numbersOfPanel.end()) {
      if (kindOf(t.name) == Kind::Facts) {
        report.add(t.id, "no record of content/facts lists this facts panel");
      }
      continue;
    }
    std::vector<std::string> problems;
    std::set<std::string> reported;
    for (const std::string& n : numbersIn(t.bytes)) {
      const std::string number = canonicalNumber(n);
      if (!figures->second.count(number) && reported.insert(number).second) {
        problems.push_back(n + " is no figure of " + tables.recordsOfPanel.at(t.id).front());
      }
    }
    report.add(t.id, problems);
  }
  for (const auto& [panel, records] : tables.recordsOfPanel) {
    if (!texts.count(panel)) {
      report.add(panel, "listed by " + records.front() + " but there is no content/texts/" + panel +
                            ".md");
    }
  }
  EXPECT_NO_FAULTS(report);
}

TEST(Texts, OverviewsAndBasicFactsReadEasily) {
  Report report;
  for (const Text& t : shippedTexts()) {
    if (!mustReadEasily(t.name)) continue;
    const ProseCounts counts = countProse(proseOf(t.bytes));
    const double grade = fleschKincaidGrade(counts);
    if (grade > kEasiestGrade) {
      std::ostringstream problem;
      problem.precision(3);
      problem << "Flesch–Kincaid grade " << grade << " (at most " << kEasiestGrade << "; "
              << counts.words << " words, " << counts.sentences << " sentences, "
              << counts.syllables << " syllables)";
      report.add(t.id, problem.str());
    }
  }
  EXPECT_NO_FAULTS(report);
}

TEST(Texts, EveryReadingPanelOfEverySceneHasItsText) {
  engine::SceneLibrary library(kContent);
  const auto files = textFiles(kContent);
  const std::vector<std::string> scenes = library.sceneNames();
  Report report;
  for (const std::string& scene : scenes) {
    const auto desc = library.load(scene);
    const auto have = files.find(scene);
    for (const ReadingPanel& panel : readingPanels(*desc)) {
      if (have == files.end() || !have->second.count(panel.slot)) {
        report.add(scene + "/" + panel.slot,
                   "no content/texts/" + scene + "/" + panel.slot + ".md for " + panel.path);
        continue;
      }
      // The panel shows that text: its Text child carries the file, as the scene loads it.
      std::ifstream in(kContent / "texts" / scene / (panel.slot + ".md"), std::ios::binary);
      const std::string file((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      const std::string textPath = panel.path + "/Text";
      std::vector<std::string> paths;
      bool shown = false;
      for (const auto& o : desc->objects) {
        paths.push_back((o.parent ? paths[*o.parent] : std::string()) + "/" + o.name);
        if (paths.back() == textPath) shown = o.label && o.label->text == file;
      }
      if (!shown) report.add(scene + "/" + panel.slot, panel.path + " does not show its text file");
    }
  }
  EXPECT_NO_FAULTS(report);
}

TEST(Texts, EveryTextNamesAPanelOfItsScene) {
  engine::SceneLibrary library(kContent);
  Report report;
  for (const auto& [scene, names] : textFiles(kContent)) {
    if (!library.has(scene)) {
      report.add(scene, "no scene content/scenes/" + scene + ".json");
      continue;
    }
    const std::set<std::string> panels = panelNames(*library.load(scene));
    for (const std::string& name : names) {
      if (!panels.count(name)) {
        report.add(scene + "/" + name, "names no slot or path of a Title-and-Text panel");
      }
    }
  }
  EXPECT_NO_FAULTS(report);
}

// The reading panels the scenes are known to hold, so that the search above cannot quietly
// find none: the planets screen's 45, and none of its body panels, models or controls; the
// moons screen's reading panels but not its main panel, models or family panels.
TEST(Texts, ReadingPanelsAreFoundByKindAndShape) {
  engine::SceneLibrary library(kContent);
  const auto planets = readingPanels(*library.load("PlanetsFull"));
  std::set<std::string> slots;
  for (const ReadingPanel& p : planets) slots.insert(p.slot);
  EXPECT_EQ(slots.size(), 45u);
  for (const char* slot : {"murcuryInDepthPanel", "mercuryMoonPanel", "saturnRingsPanel",
                           "UranusRingPanel", "planetxOverViewPanel", "planetXWhatNextPanel"}) {
    EXPECT_TRUE(slots.count(slot)) << slot;
  }
  for (const char* slot : {"mercuryPanel", "planetPanel", "mercuryRound", "mercuryInside",
                           "planetModel", "crossVanished"}) {
    EXPECT_FALSE(slots.count(slot)) << slot;
  }
  std::set<std::string> moons;
  for (const ReadingPanel& p : readingPanels(*library.load("MoonsAll"))) moons.insert(p.slot);
  for (const char* slot : {"moonPanel", "moonAll", "moonNames", "moonThreeDbutton",
                           "earthMoonObjects", "earthMoons"}) {
    EXPECT_FALSE(moons.count(slot)) << slot;
  }
  EXPECT_TRUE(moons.count("moonMisConceptPanel"));
  EXPECT_TRUE(moons.count("enceladusFlyByPanel"));
  // A hidden reading panel about moons, though it holds a control of its own.
  std::set<std::string> solar;
  for (const ReadingPanel& p : readingPanels(*library.load("SolarSystem"))) solar.insert(p.slot);
  EXPECT_TRUE(solar.count("moonPanel"));
}

}  // namespace
}  // namespace texts_test
