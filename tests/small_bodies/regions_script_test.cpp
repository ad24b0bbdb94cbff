// The regions screen controller: every operation's settings, its ad trigger and the stop at an
// empty slot.
#include <gtest/gtest.h>

#include "small_bodies/op_table.hpp"

namespace small_bodies {
namespace {

using testing_support::drive;

const std::vector<std::string> kSlots{
    "regionPanel",
    "regionthreedView",
    "regionPicView",
    "regionPicPanel",
    "regionThreePicBack",
    "beyondMainPanel",
    "beyondInDepthPanel",
    "beyond10ThingPanel",
    "beyondTriviaPanel",
    "beyondFactsPanel",
    "kuiperMainPanel",
    "kuiperInDepthPanel",
    "kuiperOverViewPanel",
    "kuiper10ThingPanel",
    "OortMainPanel",
    "OortOverViewPanel",
    "OortInDepthPanel",
    "Oort10ThingPanel",
    "apearButon",
    "beyondCross",
    "kuiperCross",
    "oortCross",
    "belt",
    "regionSolarSystem",
    "objectNames",
    "sceneChangerPanel",
    "sceneChangeBtn",
};

// The region panels in declared order: slots 5 to 17.
const std::string kAllRegionPanels = hideAll({kSlots.begin() + 5, kSlots.begin() + 18});

constexpr Then Ad = Then::AdTrigger;
constexpr Then No = Then::Nothing;
constexpr Order Free = Order::WithinShowsAndHides;

const std::vector<Row> kScreenRows{
    {"Cross",
     "-OortMainPanel -kuiperMainPanel -beyondMainPanel +regionPanel -objectNames "
     "-regionSolarSystem -belt -sceneChangerPanel",
     Ad},
    {"CrossingRegionsPanels",
     "+sceneChangeBtn -beyondInDepthPanel -beyondFactsPanel -beyond10ThingPanel "
     "-beyondTriviaPanel -kuiperInDepthPanel -kuiperOverViewPanel -kuiper10ThingPanel "
     "-OortInDepthPanel -OortOverViewPanel -Oort10ThingPanel +kuiperCross +oortCross "
     "+beyondCross",
     Ad},
    {"MainCrossbtn",
     "+sceneChangerPanel -regionthreedView -regionPicView -regionPanel -regionSolarSystem "
     "-objectNames -OortMainPanel -kuiperMainPanel -beyondMainPanel",
     No, Free},
    {"regionCrosBtn", "+regionPanel -sceneChangerPanel +regionthreedView +regionPicView", No},
    {"ApearClicked",
     "+regionPanel -objectNames -sceneChangerPanel +sceneChangeBtn +regionthreedView "
     "+regionPicView",
     No, Free},
    {"Region3DView",
     "+regionSolarSystem +objectNames +regionThreePicBack -regionPicView -regionthreedView "
     "-sceneChangeBtn -regionPanel " +
         kAllRegionPanels,
     No},
    // Shows the main panel on the way and hides it again.
    {"REgionPics",
     "+regionThreePicBack -regionPicView -regionthreedView -regionSolarSystem +regionPanel "
     "-objectNames +regionPicPanel -sceneChangeBtn -regionPanel " +
         kAllRegionPanels,
     No},
    {"RegionisBack",
     "-regionThreePicBack +regionPicView +regionthreedView -regionSolarSystem +regionPanel "
     "-objectNames -regionPicPanel +sceneChangeBtn",
     Ad},
};

const std::vector<Row> kRegionRows{
    {"BeyondSS", "+beyondMainPanel -regionPanel -belt -regionSolarSystem -objectNames", No},
    {"BeyondInDepth",
     "+beyondInDepthPanel -beyondFactsPanel -beyond10ThingPanel -beyondTriviaPanel -beyondCross "
     "-sceneChangeBtn",
     No},
    {"BeyondFact",
     "+beyondFactsPanel -beyondInDepthPanel -beyond10ThingPanel -beyondTriviaPanel -beyondCross "
     "-sceneChangeBtn",
     Ad},
    {"BeyondTenThing",
     "+beyond10ThingPanel -beyondInDepthPanel -beyondFactsPanel -beyondTriviaPanel -beyondCross "
     "-sceneChangeBtn",
     No},
    {"BeyondTrivia",
     "+beyondTriviaPanel -beyondInDepthPanel -beyondFactsPanel -beyond10ThingPanel -beyondCross "
     "-sceneChangeBtn",
     Ad},
    {"KuiperBelt", "+kuiperMainPanel -regionPanel -belt", No},
    {"KuiperInDepth",
     "+kuiperInDepthPanel -kuiperOverViewPanel -kuiper10ThingPanel -kuiperCross -sceneChangeBtn",
     No},
    {"KuiperOverView",
     "+kuiperOverViewPanel -kuiperInDepthPanel -kuiper10ThingPanel -kuiperCross -sceneChangeBtn",
     Ad},
    {"KuiperTenThing",
     "+kuiper10ThingPanel -kuiperInDepthPanel -kuiperOverViewPanel -kuiperCross -sceneChangeBtn",
     No},
    {"OortCloud", "+OortMainPanel -regionPanel -regionSolarSystem", Ad},
    {"OortInDepth",
     "+OortInDepthPanel -OortOverViewPanel -Oort10ThingPanel -oortCross -sceneChangeBtn", No},
    {"OortOverView",
     "+OortOverViewPanel -OortInDepthPanel -Oort10ThingPanel -oortCross -sceneChangeBtn", Ad},
    {"OortTenThing",
     "+Oort10ThingPanel -OortInDepthPanel -OortOverViewPanel -oortCross -sceneChangeBtn", No},
};

const OpTable kTable{"RegionsScript", kSlots};

TEST(RegionsScript, DeclaresItsTwentySevenSlotsInOrder) {
  const auto r = drive("describe RegionsScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("describe")["slots"].get<std::vector<std::string>>(), kSlots);
}

TEST(RegionsScript, ScreenAndViewOperations) {
  EXPECT_EQ(kTable.checkRows(kScreenRows), "");
  EXPECT_EQ(kTable.checkStops(kScreenRows), "");
  EXPECT_EQ(kTable.checkTriggerFaults(kScreenRows), "");
}

TEST(RegionsScript, RegionOperations) {
  EXPECT_EQ(kTable.checkRows(kRegionRows), "");
  EXPECT_EQ(kTable.checkStops(kRegionRows), "");
  EXPECT_EQ(kTable.checkTriggerFaults(kRegionRows), "");
}

// The belt is hidden by three operations and shown by none, so once hidden it stays hidden
// whatever the reader does next.
TEST(RegionsScript, TheBeltNeverComesBack) {
  std::string script = "fixture RegionsScript ad_manager\nframe\npress RegionsScript.BeyondSS\n";
  for (const auto& rows : {kScreenRows, kRegionRows}) {
    for (const auto& row : rows) script += "press RegionsScript." + row.op + "\n";
  }
  script += "state RegionsScript\n";
  const auto r = drive(script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("state")["slots"]["belt"], false);
}

}  // namespace
}  // namespace small_bodies
