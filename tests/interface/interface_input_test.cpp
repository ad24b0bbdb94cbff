// What a reader's mouse and keyboard reach through InterfaceInput: a press counts only where it
// began and ended on the same control without sliding, Tab walks the controls in reading order
// and scrolls a row into view before focusing it, and a modal card takes every input while it
// shows.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/layout.hpp"
#include "engine/object.hpp"
#include "engine/observer.hpp"
#include "engine/platform.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "interface/interface_input.hpp"

namespace {

using Key = interface::InterfaceInput::Key;

// Each control opens a marker of its own (a PanelSwitch), so a press shows which one it was.
std::string control(const std::string& name, const std::string& ui) {
  // For the name A the button's target reads "/SwA:PanelSwitch.Open". A control therefore works
  // only if the scene also has a switch and a marker under the same name.
  return R"({"name": ")" + name + R"(", "text": ")" + name + R"(", "button": ["/Sw)" + name +
         R"(:PanelSwitch.Open"], "ui": )" + ui + "}";
}

// The scene is put together as text: a switch for each name, then the markers, all inactive, then
// the canvas with A, B, the list of rows and the hidden card that holds Stay. A new control needs
// its name in this list, or its press has nothing to open. Each switch ends in a comma because the
// markers follow it, while markers and rows put the comma before all but their first.
std::string sceneJson() {
  const std::vector<std::string> names = {"A", "B", "R1", "R2", "R3", "R4", "R5", "Stay"};
  std::string objects;
  for (const auto& n : names) {
    objects += R"({"name": "Sw)" + n +
               R"(", "behaviours": [{"class": "PanelSwitch", "slots": {"panel": "/Marks/)" + n +
               R"("}}]},)";
  }
  std::string marks;
  for (const auto& n : names) {
    marks += std::string(marks.empty() ? "" : ",") + R"({"name": ")" + n + R"(", "active": false})";
  }
  std::string rows;
  // Five rows of 80 make 400 in a list 200 high, so the last rows start out of view and have to be
  // scrolled to.
  for (const char* n : {"R1", "R2", "R3", "R4", "R5"}) {
    rows +=
        std::string(rows.empty() ? "" : ",") + control(n, R"({"size": [0, 80], "style": "row"})");
  }
  return R"({"objects": [)" + objects + R"({"name": "Marks", "children": [)" + marks +
         R"(]}, {"name": "Canvas", "children": [)" +
         control(
             "A",
             R"({"anchor": "bottom-left", "size": [200, 60], "offset": [40, 40], "style": "button"})") +
         "," +
         control(
             "B",
             R"({"anchor": "bottom-left", "size": [200, 60], "offset": [300, 40], "style": "button"})") +
         R"(, {"name": "List", "ui": {"anchor": "top-left", "size": [400, 200], "offset": [40, -40],
              "style": "panel", "stack": "vertical", "scroll": true}, "children": [)" +
         rows +
         R"(]}, {"name": "Card", "active": false, "ui": {"anchor": "center", "size": [400, 300],
              "style": "card"}, "children": [)" +
         control(
             "Stay",
             R"({"anchor": "bottom", "size": [200, 60], "offset": [0, 20], "style": "primary"})") +
         "]}]}]}";
}

// The platform and the observer are declared before the world because it is constructed from them,
// and members are built in the order of declaration.
struct Screen {
  engine::Platform platform;
  engine::Observer observer;
  engine::World world{platform, observer, nullptr};
  engine::RoughMeasure measure;
  interface::InterfaceInput input;

  Screen() {
    world.replaceScene(*engine::parseScene(sceneJson(), "input.json", "input", {}));
    world.setScreenSize({1280.0f, 720.0f});
    // This first frame lays out the controls; before it their rects give centre() nothing to aim
    // at.
    frame();
  }
  // A frame as a host runs one: the input, the presses, then the layout the next input sees.
  void frame() {
    std::vector<engine::Touch> touches;
    input.fill(world, touches);
    world.beginFrame(0.02f);
    input.pressControls(world);
    world.endFrame();
    engine::layoutInterface(world, measure);
  }
  // A missing path is reported but the object is still dereferenced, so ask only for paths that
  // sceneJson() makes.
  engine::Object& at(const std::string& path) {
    engine::Object* o = world.findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  glm::vec2 centre(const std::string& path) {
    const engine::Rect& r = at(path).widget->rect;
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  // Down and up arrive with no frame between them, and the one frame after carries out the press.
  void tap(glm::vec2 p) {
    input.pointerDown(world, p);
    input.pointerUp(world, p);
    frame();
  }
  void key(Key k, bool shift = false) {
    input.key(world, k, shift);
    frame();
  }
  // The frame lays out the card, so its controls can be aimed at as soon as this returns.
  void openCard() {
    at("/Canvas/Card").setActive(true);
    frame();
  }
  std::string focused() const {
    const engine::Object* f = input.state().focused;
    return f ? f->name() : "";
  }
  // The controls pressed so far, by the markers they opened.
  std::vector<std::string> pressed() {
    // The names come in the order of the markers, not of the presses: B pressed before A still
    // gives A, B. A second press of the same control does not show.
    std::vector<std::string> out;
    for (const auto& m : at("/Marks").children()) {
      if (m->active()) out.push_back(m->name());
    }
    return out;
  }
};

using Names = std::vector<std::string>;

struct Case {
  const char* what;
  std::function<void(Screen&)> act;
  Names pressed;
};

// GoogleTest finds this by its name and prints the case's words where it would otherwise print the
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class Pressing : public testing::TestWithParam<Case> {};

TEST_P(Pressing, ReachesOnlyWhatTheReaderMeant) {
  Screen s;
  GetParam().act(s);
  EXPECT_EQ(s.pressed(), GetParam().pressed) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pressing,
    testing::Values(
        Case{"a tap on a control presses it",
             [](Screen& s) { s.tap(s.centre("/Canvas/A")); },
             {"A"}},
        Case{"a press that slides away and back does nothing",
             [](Screen& s) {
               const glm::vec2 c = s.centre("/Canvas/A");
               s.input.pointerDown(s.world, c);
               // The release lands on the very point of the press, so only the move in between can
               // tell this from a tap.
               s.input.pointerMove(s.world, c + glm::vec2(300.0f, 0.0f));
               s.input.pointerUp(s.world, c);
               s.frame();
             },
             {}},
        Case{"a press released over another control presses neither",
             [](Screen& s) {
               s.input.pointerDown(s.world, s.centre("/Canvas/A"));
               s.input.pointerUp(s.world, s.centre("/Canvas/B"));
               s.frame();
             },
             {}},
        Case{"a press that slides within its control, without moves between, does nothing",
             [](Screen& s) {
               const glm::vec2 c = s.centre("/Canvas/A");
               // A is 200 wide and both points lie 80 from its centre, so the pointer never leaves
               // it. The 160 between press and release is all that makes this a slide, and no move
               // event reports it.
               s.input.pointerDown(s.world, c - glm::vec2(80.0f, 0.0f));
               s.input.pointerUp(s.world, c + glm::vec2(80.0f, 0.0f));
               s.frame();
             },
             {}},
        Case{"Tab then Enter presses the first control",
             [](Screen& s) {
               s.key(Key::Tab);
               s.key(Key::Enter);
             },
             {"A"}},
        Case{"a row scrolled out of view is reached by Tab",
             [](Screen& s) {
               // Two Tabs pass A and B and five more pass the rows, so the seventh lands on R5,
               // which starts out of view.
               for (int i = 0; i < 7; ++i) s.key(Key::Tab);
               s.key(Key::Enter);
             },
             {"R5"}},
        Case{"a modal card takes a press outside it",
             [](Screen& s) {
               s.openCard();
               s.tap(s.centre("/Canvas/A"));
               s.tap(s.centre("/Canvas/List/R1"));
             },
             {}},
        Case{"a modal card's own control is pressed",
             [](Screen& s) {
               s.openCard();
               s.tap(s.centre("/Canvas/Card/Stay"));
             },
             {"Stay"}},
        Case{"Tab reaches the modal card's control first",
             [](Screen& s) {
               s.openCard();
               s.key(Key::Tab);
               s.key(Key::Enter);
             },
             {"Stay"}},
        Case{"Enter on a control a modal card came over does nothing",
             [](Screen& s) {
               // A has the focus before the card opens, so Enter would press it if the focus still
               // counted behind the card.
               s.key(Key::Tab);
               s.openCard();
               s.key(Key::Enter);
             },
             {}}));

TEST(Tab, WalksTheControlsInReadingOrderBothWays) {
  Screen s;
  Names forward, back;
  // Seven controls can be reached, so the eighth Tab comes round to A. Stay is missing because its
  // card is not active. Going back from A wraps the other way, to R5 first.
  for (int i = 0; i < 8; ++i) {
    s.key(Key::Tab);
    forward.push_back(s.focused());
  }
  EXPECT_EQ(forward, (Names{"A", "B", "R1", "R2", "R3", "R4", "R5", "A"}));
  for (int i = 0; i < 3; ++i) {
    s.key(Key::Tab, true);
    back.push_back(s.focused());
  }
  EXPECT_EQ(back, (Names{"R5", "R4", "R3"}));
}

TEST(Tab, ScrollsARowIntoViewBeforeFocusingIt) {
  Screen s;
  const engine::Widget& list = *s.at("/Canvas/List").widget;
  ASSERT_GT(list.scrollRoom, 0.0f) << "the list holds more rows than its window shows";
  // The window is copied here, while `list` is a reference and shows the scroll as it changes from
  // frame to frame.
  const engine::Rect window = list.clip;
  const auto shownWhole = [&](const std::string& row) {
    const engine::Rect& r = s.at("/Canvas/List/" + row).widget->rect;
    // y is a rect's lower edge and top() its upper one, so the two checks hold the row inside the
    // window at both ends. The half unit allows for rounding.
    EXPECT_GE(r.y, window.y - 0.5f) << row << " shows whole in the list's window";
    EXPECT_LE(r.top(), window.top() + 0.5f) << row << " shows whole in the list's window";
  };
  // These two Tabs pass A and B, so the first one in the loop lands on R1.
  s.key(Key::Tab);
  s.key(Key::Tab);
  for (const char* row : {"R1", "R2", "R3", "R4", "R5"}) {
    s.key(Key::Tab);
    ASSERT_EQ(s.focused(), row);
    shownWhole(row);
  }
  EXPECT_GT(list.scrollOffset, 0.0f);
  // Walking back tests the other edge: rows that went out at the top have to be scrolled in again.
  for (const char* row : {"R4", "R3", "R2", "R1"}) {
    s.key(Key::Tab, true);
    ASSERT_EQ(s.focused(), row);
    shownWhole(row);
  }
}

TEST(Modal, TakesHoveringTabAndTheWheelFromWhatItStandsOver) {
  Screen s;
  s.input.pointerMove(s.world, s.centre("/Canvas/B"));
  EXPECT_EQ(s.input.state().hovered, &s.at("/Canvas/B"));
  s.openCard();
  s.input.pointerMove(s.world, s.centre("/Canvas/A"));
  EXPECT_EQ(s.input.state().hovered, nullptr) << "nothing behind the card lights up";
  s.input.pointerMove(s.world, s.centre("/Canvas/Card/Stay"));
  EXPECT_EQ(s.input.state().hovered, &s.at("/Canvas/Card/Stay"));
  for (int i = 0; i < 4; ++i) {
    s.key(Key::Tab);
    EXPECT_EQ(s.focused(), "Stay") << "Tab stays on the card";
  }
  // The wheel and the End key are both tried over the list, and its offset must stay at exactly 0.
  s.input.wheel(s.world, s.centre("/Canvas/List/R1"), -3.0f);
  s.key(Key::End);
  s.frame();
  EXPECT_EQ(s.at("/Canvas/List").widget->scrollOffset, 0.0f) << "the list behind does not scroll";
  s.at("/Canvas/Card").setActive(false);
  s.frame();
  // The same wheel turn is sent again without the card. That it scrolls now shows that the card
  // held it back before, and not a wrong aim or an event with no effect.
  s.input.wheel(s.world, s.centre("/Canvas/List/R1"), -3.0f);
  s.frame();
  EXPECT_GT(s.at("/Canvas/List").widget->scrollOffset, 0.0f) << "once the card is gone it does";
}

// A card opened over the focused control (by its own press) leaves no ring behind it; the
// next Tab lands on the card.
TEST(Modal, TakesTheFocusRingOffWhatItCovers) {
  Screen s;
  s.key(Key::Tab);
  s.key(Key::Tab);
  ASSERT_EQ(s.focused(), "B");
  s.openCard();
  // openCard's frame takes its input first and lays out the card last, so this second frame is the
  // first whose input meets the card in its place.
  s.frame();
  EXPECT_EQ(s.focused(), "") << "the ring does not stay on B behind the card";
  s.key(Key::Tab);
  EXPECT_EQ(s.focused(), "Stay");
}

// The back key while a modal card shows: it reaches the screen behind an ordinary card; a card
// that keeps it (the house card) has it press its close control, and while that control is not
// shown yet the key does nothing at all.
struct BackCase {
  // `keeps` goes into the card's backCloses, `closeShown` decides whether its close control is
  // active, and `screenSeesBack` is what the world's input must say of the key.
  const char* what;
  bool keeps, closeShown;
  Names pressed;
  bool screenSeesBack;
};

void PrintTo(const BackCase& c, std::ostream* os) {
  *os << c.what;
}

class BackKey : public testing::TestWithParam<BackCase> {};

TEST_P(BackKey, GoesWhereTheFrontCardSays) {
  const BackCase& c = GetParam();
  Screen s;
  // With this icon Stay plays the card's close control, so a back key that closes the card shows
  // up as the marker Stay.
  s.at("/Canvas/Card/Stay").image = engine::Image{"icon-close"};
  s.at("/Canvas/Card/Stay").setActive(c.closeShown);
  s.at("/Canvas/Card").widget->backCloses = c.keeps;
  s.openCard();
  // The frame is run by hand here, since backDown has to be read between fill and beginFrame, and
  // frame() does not stop there.
  s.input.key(s.world, Key::Back, false);
  std::vector<engine::Touch> touches;
  s.input.fill(s.world, touches);
  EXPECT_EQ(s.world.input().backDown, c.screenSeesBack) << c.what;
  s.world.beginFrame(0.02f);
  s.input.pressControls(s.world);
  s.world.endFrame();
  EXPECT_EQ(s.pressed(), c.pressed) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackKey,
    testing::Values(BackCase{"an ordinary card leaves it to the screen", false, true, {}, true},
                    BackCase{"a card that keeps it is closed by it", true, true, {"Stay"}, false},
                    BackCase{
                        "before its close control shows it does nothing", true, false, {}, false}));

// The wheel moves the rows under a still pointer: the hover goes with what is under it now.
TEST(Hover, FollowsTheRowsAWheelScrollsUnderAStillPointer) {
  Screen s;
  const glm::vec2 p = s.centre("/Canvas/List/R1");
  s.input.pointerMove(s.world, p);
  ASSERT_EQ(s.input.state().hovered, &s.at("/Canvas/List/R1"));
  s.input.wheel(s.world, p, -2.0f);
  // The first frame ends with the layout that moves the rows; the second takes its input from
  // their new places. The pointer itself gets no new event.
  s.frame();
  s.frame();
  const engine::Object* now = s.input.state().hovered;
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, &s.at("/Canvas/List/R1"));
  EXPECT_TRUE(now->widget->rect.contains(p)) << now->name() << " is under the pointer";
}

TEST(Layout, AListShownAgainStartsAtItsTopAndOneStillShownKeepsItsPlace) {
  Screen s;
  engine::Widget& list = *s.at("/Canvas/List").widget;
  // Seven Tabs bring the focus to R5, which scrolls the list without a wheel.
  for (int i = 0; i < 7; ++i) s.key(Key::Tab);
  const float scrolled = list.scrollOffset;
  ASSERT_GT(scrolled, 0.0f);
  s.frame();
  EXPECT_EQ(list.scrollOffset, scrolled);
  s.at("/Canvas/List").setActive(false);
  // A frame has to run while the list is hidden. Switched off and on between two frames, it would
  // look to the layout like a list that was shown all along.
  s.frame();
  s.at("/Canvas/List").setActive(true);
  s.frame();
  EXPECT_EQ(list.scrollOffset, 0.0f);
}

}  // namespace
