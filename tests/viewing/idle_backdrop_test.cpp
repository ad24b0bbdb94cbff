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

// A body panel opened in place of the main panel: its backdrop takes over from the main
// panel's in the same frame, whichever of the two is minded first, and back again.
TEST(IdleBackdrop, OneBackdropTakesOverFromAnotherInTheSameFrame) {
  constexpr const char* kTwo = R"({"objects": [
    {"name": "BodyHolder", "behaviours": [{"class": "IdleBackdrop",
      "slots": {"backdrop": "/BodyHolder/Mars", "panel": "/Canvas/Mars/marsPanel"},
      "fields": {"readOver": 1}}],
     "children": [{"name": "Mars", "active": false, "model": {"mesh": "sphere", "material": "mars"}}]},
    {"name": "MainHolder", "behaviours": [{"class": "IdleBackdrop",
      "slots": {"backdrop": "/MainHolder/Row", "panel": "/Canvas/Main"}}],
     "children": [{"name": "Row", "active": false, "model": {"mesh": "sphere", "material": "moon"}}]},
    {"name": "Canvas", "children": [
      {"name": "Main"},
      {"name": "Mars", "children": [{"name": "marsPanel", "active": false}]}]}
  ]})";
  testing_support::TempDir content;
  std::filesystem::create_directories(content.path() + "/scenes");
  content.write("scenes/Screen.json", kTwo);
  testing_support::DriveOptions options;
  options.content = content.path();
  const auto r = drive(
      "start Screen\nframe\nobjects\n"
      "set /Canvas/Main off\nset /Canvas/Mars/marsPanel on\nframe\nobjects\n"
      "set /Canvas/Mars/marsPanel off\nset /Canvas/Main on\nframe\nobjects\n",
      options);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto& lists = r.printed("objects");
  ASSERT_EQ(lists.size(), 3u);
  const auto shown = [&](std::size_t i, const char* path) {
    for (const auto& o : lists[i]["objects"]) {
      if (o["path"] == path) return o["shown"].get<bool>();
    }
    ADD_FAILURE() << "no object " << path;
    return false;
  };
  EXPECT_TRUE(shown(0, "/MainHolder/Row"));
  EXPECT_FALSE(shown(0, "/BodyHolder/Mars"));
  EXPECT_FALSE(shown(1, "/MainHolder/Row"));
  EXPECT_TRUE(shown(1, "/BodyHolder/Mars")) << "a frame late";
  EXPECT_TRUE(shown(2, "/MainHolder/Row")) << "a frame late";
  EXPECT_FALSE(shown(2, "/BodyHolder/Mars"));
}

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
