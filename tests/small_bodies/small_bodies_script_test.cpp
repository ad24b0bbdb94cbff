// The small-bodies screen controller: every operation's settings, its ad trigger, the stop at
// an empty slot, the start step, the back key and the return to the menu.
#include <gtest/gtest.h>

#include "small_bodies/op_table.hpp"

namespace small_bodies {
namespace {

using testing_support::drive;
using testing_support::ofKind;

const std::vector<std::string> kSlots{
    "smallBodiesPanel",
    "smallTHreeDView",
    "smallPicView",
    "smallBack",
    "smallPicPanel",
    "small3DViewPanel",
    "oneByOne",
    "cometMainPanel",
    "cometInDepthPanel",
    "cometBasicPanel",
    "cometFaqPanel",
    "comet10ThingsPanel",
    "cometTriviaPanel",
    "asteroidMainPanel",
    "asteroidInDepthPanel",
    "asteroidFactsPanel",
    "asteroidFaqPanel",
    "asteroidClasificationPanel",
    "asteroidTriviaPanel",
    "asteroid10ThingPanel",
    "ceresMainPanel",
    "ceresInDepthPanel",
    "ceresOverviewPanel",
    "ceresFactsPanel",
    "dwarfMainPanel",
    "dwarfInDepthPanel",
    "dwarfFactsPanel",
    "dwarfFaqPanel",
    "dwarfTriviaPanel",
    "dwarf10ThingPanel",
    "meteorsMainPanel",
    "meteorsInDepthPanel",
    "meteorsFaqPanel",
    "meteors10ThingsPanel",
    "plutoMainPanel",
    "plutoInDepthPanel",
    "plutoFactsPanel",
    "plutoFaqPanel",
    "pluto10ThingsPanel",
    "plutoMooonPanel",
    "plutoTriviaPanel",
    "plutoBasicFactsPanel",
    "cometsRound",
    "asteroidsRound",
    "ceresRound",
    "dwarfRound",
    "plutoRound",
    "meteorsRound",
    "plutoInside",
    "ceresInside",
    "apearBtn",
    "cometCross",
    "asteroidCross",
    "ceresCross",
    "dwarfCross",
    "meteorCross",
    "plutoCross",
    "nameSmallBodies",
    "smallBodiesObjects",
    "sceneChangerPanel",
    "sceneChangeBtn",
};

// The body panels (main panels and reading panels) in declared order: slots 7 to 41.
const std::vector<std::string> kBodyPanels(kSlots.begin() + 7, kSlots.begin() + 42);
const std::vector<std::string> kReadingPanels{
    "cometInDepthPanel",    "cometBasicPanel",      "cometFaqPanel",
    "comet10ThingsPanel",   "cometTriviaPanel",     "asteroidInDepthPanel",
    "asteroidFactsPanel",   "asteroidFaqPanel",     "asteroidClasificationPanel",
    "asteroidTriviaPanel",  "asteroid10ThingPanel", "ceresInDepthPanel",
    "ceresOverviewPanel",   "ceresFactsPanel",      "dwarfInDepthPanel",
    "dwarfFactsPanel",      "dwarfFaqPanel",        "dwarfTriviaPanel",
    "dwarf10ThingPanel",    "meteorsInDepthPanel",  "meteorsFaqPanel",
    "meteors10ThingsPanel", "plutoInDepthPanel",    "plutoFactsPanel",
    "plutoFaqPanel",        "pluto10ThingsPanel",   "plutoMooonPanel",
    "plutoTriviaPanel",     "plutoBasicFactsPanel",
};
const std::string kAllBodyPanels = hideAll(kBodyPanels);

constexpr Then Ad = Then::AdTrigger;
constexpr Then No = Then::Nothing;
constexpr Order Free = Order::WithinShowsAndHides;

const std::vector<Row> kScreenRows{
    {"Cross",
     "+smallBodiesPanel -cometMainPanel -asteroidMainPanel -ceresMainPanel -dwarfMainPanel "
     "-meteorsMainPanel -plutoMainPanel -sceneChangerPanel",
     Ad, Free},
    {"CrossingSmallBodiesPanels",
     hideAll({kReadingPanels.begin(), kReadingPanels.begin() + 5}) + " +sceneChangeBtn " +
         hideAll({kReadingPanels.begin() + 5, kReadingPanels.end()}) +
         " +cometCross +ceresCross +asteroidCross +meteorCross +plutoCross +dwarfCross",
     Ad},
    {"CrosingMainPanel",
     "-smallBodiesPanel -small3DViewPanel +sceneChangerPanel -smallTHreeDView -smallPicView "
     "-meteorsRound -dwarfRound -plutoRound -cometsRound -ceresRound -asteroidsRound "
     "-cometMainPanel -asteroidMainPanel -ceresMainPanel -dwarfMainPanel -meteorsMainPanel "
     "-plutoMainPanel",
     Ad},
    {"changerBtnCross", "-sceneChangerPanel +smallTHreeDView +smallPicView +smallBodiesPanel", No},
    {"ApearBtns",
     "+smallBodiesPanel -nameSmallBodies -sceneChangerPanel +smallTHreeDView +smallPicView", No,
     Free},
};

const std::vector<Row> kViewRows{
    {"SmallThreedView",
     "+smallBodiesObjects +nameSmallBodies +smallBack -smallBodiesPanel -smallTHreeDView "
     "-smallPicView +oneByOne -sceneChangeBtn " +
         kAllBodyPanels,
     No},
    {"SmallPicView",
     "-smallBodiesObjects -nameSmallBodies +smallPicPanel +smallBack -smallTHreeDView "
     "-smallPicView -smallBodiesPanel -sceneChangeBtn " +
         kAllBodyPanels,
     No},
    {"ToOnebyOne", "+small3DViewPanel -smallBodiesObjects -nameSmallBodies", No, Free},
    {"SmallBackBtn",
     "-smallBack -smallBodiesObjects -nameSmallBodies +smallBodiesPanel +smallTHreeDView "
     "+smallPicView -smallPicPanel -oneByOne +sceneChangeBtn -small3DViewPanel -plutoRound "
     "-ceresRound -meteorsRound -dwarfRound -cometsRound -asteroidsRound",
     No},
    {"CometSurface",
     "+cometsRound -meteorsRound -dwarfRound -plutoRound -ceresRound -asteroidsRound", No, Free},
    {"AsteroidSurface",
     "+asteroidsRound -meteorsRound -dwarfRound -plutoRound -cometsRound -ceresRound", No, Free},
    {"CeresSurface",
     "+ceresRound -meteorsRound -dwarfRound -plutoRound -cometsRound -asteroidsRound", No, Free},
    {"DwarfSurface",
     "+dwarfRound -meteorsRound -plutoRound -cometsRound -ceresRound -asteroidsRound", No, Free},
    {"MeteorsSurface",
     "+meteorsRound -dwarfRound -plutoRound -cometsRound -ceresRound -asteroidsRound", No, Free},
    {"PlutoSurface",
     "+plutoRound -meteorsRound -dwarfRound -cometsRound -ceresRound -asteroidsRound", No, Free},
};

// A body's opening operation and its reading operations: the reading panel first, then the
// body's other reading panels in the order given, sceneChangeBtn, the close control and the
// models.
std::vector<Row> bodyRows(const std::string& open, const std::string& mainPanel, Then openThen,
                          const std::vector<std::pair<std::string, std::string>>& reading,
                          const std::vector<Then>& readingThen, const std::string& cross) {
  std::vector<Row> rows{
      {open, "+" + mainPanel + " -smallBodiesPanel -smallBodiesObjects", openThen}};
  for (std::size_t i = 0; i < reading.size(); ++i) {
    std::string settings = "+" + reading[i].second;
    for (std::size_t j = 0; j < reading.size(); ++j) {
      if (j != i) settings += " -" + reading[j].second;
    }
    settings += " -sceneChangeBtn -" + cross + " -smallBodiesObjects";
    rows.push_back({reading[i].first, settings, readingThen[i]});
  }
  return rows;
}

std::vector<Row> allBodyRows() {
  std::vector<Row> rows;
  auto add = [&](std::vector<Row> more) { rows.insert(rows.end(), more.begin(), more.end()); };
  add(bodyRows("Comets", "cometMainPanel", No,
               {{"CometsInDepth", "cometInDepthPanel"},
                {"CometsFacts", "cometBasicPanel"},
                {"CometsFaqs", "cometFaqPanel"},
                {"CometsTenThings", "comet10ThingsPanel"},
                {"CometsTrivia", "cometTriviaPanel"}},
               {No, No, No, Ad, No}, "cometCross"));
  add(bodyRows("Asteroids", "asteroidMainPanel", Ad,
               {{"AsteroidsInDepth", "asteroidInDepthPanel"},
                {"AsteroidsClasification", "asteroidClasificationPanel"},
                {"AsteroidFaqs", "asteroidFaqPanel"},
                {"AsteroidsFacts", "asteroidFactsPanel"},
                {"AsteroidsTrivia", "asteroidTriviaPanel"},
                {"AsteroidsTenThings", "asteroid10ThingPanel"}},
               {No, Ad, No, No, No, No}, "asteroidCross"));
  add(bodyRows("Ceres", "ceresMainPanel", Ad,
               {{"CeresInDepth", "ceresInDepthPanel"},
                {"CeresOverView", "ceresOverviewPanel"},
                {"CeresFacts", "ceresFactsPanel"}},
               {No, No, No}, "ceresCross"));
  add(bodyRows("Dwarfs", "dwarfMainPanel", No,
               {{"DwarfsInDepth", "dwarfInDepthPanel"},
                {"DwarfsFacts", "dwarfFactsPanel"},
                {"DwarfsFaqs", "dwarfFaqPanel"},
                {"DwarfsTenThings", "dwarf10ThingPanel"},
                {"DwarfsTrivia", "dwarfTriviaPanel"}},
               {No, No, Ad, No, Ad}, "dwarfCross"));
  add(bodyRows("Meteors", "meteorsMainPanel", No,
               {{"MeteorsInDepth", "meteorsInDepthPanel"},
                {"MeteorsFaqs", "meteorsFaqPanel"},
                {"MeteorsTenThings", "meteors10ThingsPanel"}},
               {No, No, Ad}, "meteorCross"));
  add(bodyRows("Pluto", "plutoMainPanel", No,
               {{"PlutoInDepth", "plutoInDepthPanel"},
                {"PlutoFacts", "plutoFactsPanel"},
                {"PlutoFaqs", "plutoFaqPanel"},
                {"PlutoTrivia", "plutoTriviaPanel"},
                {"PlutoTenThings", "pluto10ThingsPanel"},
                {"PlutoMoons", "plutoMooonPanel"},
                {"PlutoBasicFacts", "plutoBasicFactsPanel"}},
               {No, Ad, Ad, No, No, Ad, No}, "plutoCross"));
  return rows;
}

const OpTable kTable{"SmallBodiesScript", kSlots};

TEST(SmallBodiesScript, DeclaresItsSixtyOneSlotsInOrder) {
  const auto r = drive("describe SmallBodiesScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("describe")["slots"].get<std::vector<std::string>>(), kSlots);
}

TEST(SmallBodiesScript, ScreenOperations) {
  EXPECT_EQ(kTable.checkRows(kScreenRows), "");
  EXPECT_EQ(kTable.checkStops(kScreenRows), "");
  EXPECT_EQ(kTable.checkTriggerFaults(kScreenRows), "");
}

TEST(SmallBodiesScript, ViewOperations) {
  EXPECT_EQ(kTable.checkRows(kViewRows), "");
  EXPECT_EQ(kTable.checkStops(kViewRows), "");
}

TEST(SmallBodiesScript, BodyOperations) {
  const auto rows = allBodyRows();
  EXPECT_EQ(kTable.checkRows(rows), "");
  EXPECT_EQ(kTable.checkStops(rows), "");
  EXPECT_EQ(kTable.checkTriggerFaults(rows), "");
}

// Whatever the content says, the models and their labels are hidden once the screen starts;
// an empty model slot stops the start step before the labels.
TEST(SmallBodiesScript, StartHidesTheModelsAndThenTheirLabels) {
  struct Case {
    const char* cleared;
    Json objects, names;
    const char* fault;
  };
  const Case cases[] = {
      {nullptr, false, false, nullptr},
      {"smallBodiesObjects", nullptr, true, "smallBodiesObjects"},
      {"nameSmallBodies", false, nullptr, "nameSmallBodies"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cleared ? c.cleared : "all filled");
    std::string script = "fixture SmallBodiesScript ad_manager\n";
    if (c.cleared) script += std::string("clear SmallBodiesScript.") + c.cleared + "\n";
    script += "frame\nstate SmallBodiesScript\nevents\n";
    const auto r = drive(script);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json slots = r.last("state")["slots"];
    EXPECT_EQ(slots["smallBodiesObjects"], c.objects);
    EXPECT_EQ(slots["nameSmallBodies"], c.names);
    for (const auto& s : kSlots) {
      if (s != "smallBodiesObjects" && s != "nameSmallBodies") {
        EXPECT_EQ(slots[s], true) << s;
      }
    }
    const auto faults = ofKind(r.events(), "fault");
    if (c.fault) {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_EQ(faults[0]["in"], "SmallBodiesScript.start");
      EXPECT_EQ(faults[0]["slot"], c.fault);
    } else {
      EXPECT_TRUE(faults.empty());
    }
  }
}

}  // namespace
}  // namespace small_bodies
