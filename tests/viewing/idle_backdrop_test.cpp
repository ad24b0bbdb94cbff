// A topic screen's backdrop: shown while the screen is as it started, hidden while anything
// else takes the screen, and back once that is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/drive.hpp"

namespace {

using testing_support::drive;

// A screen: its main panel and title under one parent, a family panel the screen opens later,
// a model of the main view, a model view's model, and the backdrop model under the holder that
// minds it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Holder", "behaviours": [{"class": "IdleBackdrop",
    "slots": {"backdrop": "/Holder/Moon", "panel": "/Canvas/Main"}}],
   "children": [{"name": "Moon", "model": {"mesh": "sphere", "material": "moon"}}]},
  {"name": "Canvas", "children": [
    {"name": "Title"}, {"name": "Main"}, {"name": "Family", "active": false}]},
  {"name": "Belt", "model": {"mesh": "ring", "material": "kuiper-belt-faint"}},
  {"name": "ModelView", "active": false,
   "children": [{"name": "Io", "model": {"mesh": "sphere", "material": "io"}}]}
]})";

struct Case {
  const char* name;
  const char* lines;  // after the scene has started and run a frame
  bool shown;         // the backdrop, after them
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

const Case kCases[] = {
    {"AsTheScreenStarts", "", true},
    {"AnotherModelShown", "set /ModelView on\nframe\n", false},
    {"ThatModelGoneAgain", "set /ModelView on\nframe\nset /ModelView off\nframe\n", true},
    {"APanelTheScreenOpens", "set /Canvas/Family on\nframe\n", false},
    {"TheMainPanelHidden", "set /Canvas/Main off\nframe\n", false},
    {"ItsTitleHiddenAndBack", "set /Canvas/Title off\nframe\nset /Canvas/Title on\nframe\n", true},
    {"ItsOwnModelShownAgain", "set /Belt off\nframe\nset /Belt on\nframe\n", true},
    // Hidden by the content meanwhile, it comes back while the screen is free.
    {"HiddenByHand", "set /Holder/Moon off\nframe\n", true},
    // A body panel's backdrop turns on behind the body's reading panels, not behind a model.
    {"ReadOverAReadingPanel", "field IdleBackdrop.readOver 1\nset /Canvas/Family on\nframe\n",
     true},
    {"ReadOverYetAModelView", "field IdleBackdrop.readOver 1\nset /ModelView on\nframe\n", false},
    {"ReadOverYetItsPanelClosed", "field IdleBackdrop.readOver 1\nset /Canvas/Main off\nframe\n",
     false},
    // A model the screen's operations show and hide: while the screen is busy it is left as they
    // leave it (shown in a model view), and brought back once the screen is as it started.
    {"OnlyShowsLeavesItToAModelView",
     "field IdleBackdrop.onlyShows 1\nset /Canvas/Main off\nframe\n", true},
    {"OnlyShowsLeavesItHiddenWhileBusy",
     "field IdleBackdrop.onlyShows 1\nset /Canvas/Family on\nset /Holder/Moon off\nframe\n", false},
    {"OnlyShowsBringsItBack",
     "field IdleBackdrop.onlyShows 1\nset /Canvas/Family on\nset /Holder/Moon off\nframe\n"
     "set /Canvas/Family off\nframe\n",
     true},
};

class IdleBackdropCase : public ::testing::TestWithParam<Case> {};

TEST_P(IdleBackdropCase, ShowsItsModelOnlyWhileTheScreenIsFree) {
  testing_support::TempDir content;
  std::filesystem::create_directories(content.path() + "/scenes");
  content.write("scenes/Screen.json", kScene);
  testing_support::DriveOptions options;
  options.content = content.path();
  const auto r = drive(
      std::string("start Screen\nframe\n") + GetParam().lines + "state IdleBackdrop\n", options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("state")["slots"]["backdrop"], GetParam().shown);
  EXPECT_TRUE(testing_support::ofKind(r.events(), "fault").empty());
}

INSTANTIATE_TEST_SUITE_P(Screen, IdleBackdropCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           return std::string(p.param.name);
                         });

TEST(IdleBackdrop, EmptySlotsLeaveEverythingAsItIs) {
  const auto r = drive(
      "fixture IdleBackdrop\nclear IdleBackdrop.panel\nframe\nstate IdleBackdrop\n"
      "clear IdleBackdrop.backdrop\nframe\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Without a main panel the screen is never free.
  EXPECT_EQ(r.last("state")["slots"]["backdrop"], false);
  EXPECT_TRUE(testing_support::ofKind(r.events(), "fault").empty());
}

}  // namespace
