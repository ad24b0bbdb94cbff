// The stars screen controller: every operation's settings, its ad trigger and the stop at an
// empty slot.
#include <gtest/gtest.h>

#include "small_bodies/op_table.hpp"

namespace small_bodies {
namespace {

using testing_support::drive;

const std::vector<std::string> kSlots{
    "sun3DView",        "sunPicView",     "sunPicThreeBack",   "sunPicPanel",
    "sunOverViewPanel", "sunInDethPanel", "sunFactsPanel",     "sun10ThingsPanel",
    "sunAllIt",         "sunInside",      "sunMainPanel",      "sunNamed",
    "apearButtonMain",  "apearbtns",      "sceneChangerPanel", "sceneChangeBtn",
};

constexpr Then Ad = Then::AdTrigger;
constexpr Then No = Then::Nothing;

const std::vector<Row> kRows{
    {"Cross",
     "-sunOverViewPanel -sunInDethPanel -sunFactsPanel -sun10ThingsPanel +sceneChangeBtn "
     "-sunInside +sunAllIt +sunMainPanel +sunNamed",
     Ad},
    {"mainCross",
     "-apearButtonMain -sunPicView -sun3DView -sunMainPanel -sunPicThreeBack -sunOverViewPanel "
     "-sunInDethPanel -sunFactsPanel -sun10ThingsPanel +sceneChangerPanel",
     Ad},
    {"changeBtnStarCros",
     "-sceneChangerPanel +sunPicView +sun3DView +sunMainPanel +apearButtonMain +sceneChangeBtn "
     "+sunNamed",
     No},
    {"mainApearButton",
     "+sunMainPanel -sceneChangerPanel +sceneChangeBtn +sunPicView +sun3DView +apearButtonMain "
     "+sunNamed",
     No},
    {"SunThreeView",
     "+sunInside -sunAllIt -sunMainPanel -sunOverViewPanel -sunInDethPanel -sunFactsPanel "
     "-sun10ThingsPanel -sunNamed -sunPicView -sun3DView -apearButtonMain +sunPicThreeBack "
     "-sceneChangeBtn",
     No},
    {"SunPics",
     "+sunPicPanel +sunPicThreeBack -sunPicView -sun3DView -sunAllIt -sunOverViewPanel "
     "-sunInDethPanel -sunFactsPanel -sun10ThingsPanel -sunNamed -sunMainPanel -apearButtonMain "
     "-sceneChangeBtn",
     No},
    {"SunPicThreBack",
     "+sunMainPanel +sunAllIt +sun3DView +sunPicView -sunInside -sunPicThreeBack -sunPicPanel "
     "+apearButtonMain +sceneChangeBtn +sunNamed",
     Ad},
    {"SunOverView",
     "+sunOverViewPanel -sun10ThingsPanel -sunFactsPanel -sunInDethPanel +sunAllIt "
     "-sceneChangeBtn -sunNamed",
     No},
    {"SunInDepth",
     "+sunInDethPanel -sun10ThingsPanel -sunOverViewPanel -sunFactsPanel +sunAllIt "
     "-sceneChangeBtn -sunNamed",
     No},
    {"SunFacts",
     "+sunFactsPanel -sunInDethPanel -sun10ThingsPanel -sunOverViewPanel +sunAllIt "
     "-sceneChangeBtn -sunNamed",
     Ad},
    {"SunTenThings",
     "+sun10ThingsPanel -sunInDethPanel -sunFactsPanel -sunOverViewPanel +sunAllIt "
     "-sceneChangeBtn -sunNamed",
     No},
};

const OpTable kTable{"StarsScript", kSlots};

TEST(StarsScript, DeclaresItsSixteenSlotsInOrder) {
  const auto r = drive("describe StarsScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("describe")["slots"].get<std::vector<std::string>>(), kSlots);
}

TEST(StarsScript, Operations) {
  EXPECT_EQ(kTable.checkRows(kRows), "");
  EXPECT_EQ(kTable.checkStops(kRows), "");
  EXPECT_EQ(kTable.checkTriggerFaults(kRows), "");
}

}  // namespace
}  // namespace small_bodies
