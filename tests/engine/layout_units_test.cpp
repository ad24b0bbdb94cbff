// The interface's unit is a density-independent pixel: the same placement takes the same room in
// dp on a desktop at a ratio of 1 and on a phone at 3; a phone (shorter side under 600 dp) takes
// its compact placement, over that of its shape; what would stick out on a phone is held inside;
// and a small control is reached over a finger's square around it, the nearest one winning.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout.hpp"
#include "engine/object.hpp"
#include "engine/observer.hpp"
#include "engine/platform.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"

namespace {

const char* kScene = R"({"objects": [{"name": "Canvas", "children": [
  {"name": "Panel", "ui": {"anchor": "bottom-left", "pivot": [0, 0], "size": [200, 100],
     "offset": [20, 20], "style": "panel",
     "portrait": {"size": [300, 100], "offset": [10, 30]},
     "compact": {"size": [100, 100], "landscape": {"size": [120, 100]}}}},
  {"name": "Wide", "ui": {"anchor": "top", "pivot": [0.5, 1], "size": [600, 50],
     "offset": [0, -10], "style": "panel"}},
  {"name": "Caption", "text": "Positions for today; distances squeezed so every orbit fits",
   "ui": {"anchor": "bottom", "pivot": [0.5, 0], "size": [660, 0], "fit": true,
     "padding": [20, 8], "style": "caption", "textSize": 17}},
  {"name": "Small", "text": "S", "button": [],
   "ui": {"anchor": "center", "size": [30, 30], "offset": [-100, 0], "style": "round"}},
  {"name": "Left", "text": "L", "button": [],
   "ui": {"anchor": "center", "size": [30, 30], "offset": [60, 0], "style": "round"}},
  {"name": "Right", "text": "R", "button": [],
   "ui": {"anchor": "center", "size": [30, 30], "offset": [94, 0], "style": "round"}}
]}]})";

struct Screen {
  engine::Platform platform;
  engine::Observer observer;
  engine::World world{platform, observer, nullptr};
  engine::RoughMeasure measure;

  Screen(float w, float h, float ratio) {
    world.replaceScene(*engine::parseScene(kScene, "units.json", "units", {}));
    world.setScreenSize({w, h});
    world.setPixelRatio(ratio);
    engine::layoutInterface(world, measure);
  }
  const engine::Widget& widget(const std::string& path) {
    const engine::Object* o = world.findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->widget;
  }
  const engine::Object* hit(glm::vec2 dpFromCentre, float ratio) {
    const glm::vec2 s = world.screenSize();
    return engine::interfaceHit(world, s * 0.5f + dpFromCentre * ratio);
  }
};

struct Case {
  const char* screen;
  float w, h, ratio;
  bool compact;
  float panelDp;   // the panel's width in dp
  float offsetDp;  // its offset from the left, dp
  float scale;     // how much larger than its dp, on a screen far from 720 dp
};

TEST(LayoutUnits, EachScreenTakesItsPlacementInDp) {
  const Case cases[] = {
      {"a desktop window", 1280, 720, 1, false, 200, 20, 1},
      {"an upright desktop window", 720, 1280, 1, false, 300, 10, 1},
      {"a dense desktop screen", 2560, 1440, 2, false, 200, 20, 1},
      {"a big monitor, a little larger", 1920, 1080, 1, false, 200, 20, 1.25f},
      {"a small window, a little smaller", 800, 600, 1, false, 200, 20, 600.0f / 720.0f},
      {"an upright phone: compact over portrait", 1170, 2532, 3, true, 100, 10, 1},
      {"a phone held sideways: compact over landscape", 2532, 1170, 3, true, 120, 20, 1},
      {"a small phone at a ratio of 2", 720, 1280, 2, true, 100, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Screen s(c.w, c.h, c.ratio);
    EXPECT_EQ(engine::screenShape(s.world).compact, c.compact);
    EXPECT_FLOAT_EQ(engine::interfaceScale(s.world), c.ratio * c.scale);
    const engine::Widget& panel = s.widget("/Canvas/Panel");
    EXPECT_NEAR(panel.rect.w / c.ratio, c.panelDp * c.scale, 0.01f);
    EXPECT_NEAR(panel.rect.x / c.ratio, c.offsetDp * c.scale, 0.01f);
    EXPECT_FLOAT_EQ(panel.scale, c.ratio * c.scale);
  }
}

TEST(LayoutUnits, OnAPhoneWhatIsWiderThanTheScreenIsHeldInsideItsMargins) {
  Screen phone(1170, 2532, 3);  // 390x844 dp
  const engine::Rect r = phone.widget("/Canvas/Wide").rect;
  EXPECT_NEAR(r.x, engine::kCompactMarginDp * 3, 0.01f);
  EXPECT_NEAR(r.right(), 1170 - engine::kCompactMarginDp * 3, 0.01f);
  EXPECT_NEAR(r.top(), 2532 - 10 * 3, 0.01f);  // where it fits, it stays
  Screen desktop(1280, 720, 1);                // a desktop lets it stand as placed
  EXPECT_FLOAT_EQ(desktop.widget("/Canvas/Wide").rect.w, 600);
}

TEST(LayoutUnits, AFittedTextHeldNarrowerOnAPhoneTakesTheHeightOfItsWrappedLines) {
  struct Shape {
    const char* screen;
    float w, h, ratio;
  };
  const Shape shapes[] = {
      {"390x844", 1170, 2532, 3}, {"360x640", 1080, 1920, 3}, {"a desktop window", 1280, 720, 1}};
  for (const Shape& c : shapes) {
    SCOPED_TRACE(c.screen);
    Screen s(c.w, c.h, c.ratio);
    const engine::Object* o = s.world.findPath("/Canvas/Caption");
    const engine::Widget& w = *o->widget;
    const float inner = w.rect.w - 40 * c.ratio;
    const float text = s.measure.height(o->label->text, false, inner, 17 * c.ratio);
    EXPECT_LE(w.rect.w, c.w - 2 * engine::kCompactMarginDp * c.ratio + 0.01f);
    EXPECT_NEAR(w.rect.h, text + 16 * c.ratio, 0.01f);
  }
}

TEST(LayoutUnits, ASmallControlIsReachedOverAFingersSquareTheNearestWinning) {
  for (float ratio : {1.0f, 3.0f}) {
    SCOPED_TRACE(ratio);
    Screen s(1280 * ratio, 720 * ratio, ratio);
    const engine::Widget& small = s.widget("/Canvas/Small");
    EXPECT_NEAR(small.hit.w, engine::kTouchDp * ratio, 0.01f);
    EXPECT_NEAR(small.hit.h, engine::kTouchDp * ratio, 0.01f);
    const engine::Object* smallObj = s.world.findPath("/Canvas/Small");
    const engine::Object* left = s.world.findPath("/Canvas/Left");
    const engine::Object* right = s.world.findPath("/Canvas/Right");
    struct Press {
      glm::vec2 at;  // dp from the screen's centre
      const engine::Object* lands;
    };
    const Press presses[] = {
        {{-100, 0}, smallObj},                           // on what it draws
        {{-100, 22}, smallObj},                          // outside it, within its square
        {{-122, -22}, smallObj}, {{-100, 25}, nullptr},  // past the square: the models
        {{76, 0}, left},                                 // in the gap between two, the nearer
        {{78, 0}, right},        {{77.5f, 18}, right},   // above the gap, too
        {{75.5f, 18}, left},
    };
    for (const Press& p : presses) {
      EXPECT_EQ(s.hit(p.at, ratio), p.lands) << p.at.x << ", " << p.at.y;
    }
  }
}

TEST(LayoutUnits, ATextsAlignmentCarriesFromItsShapeToAPhoneUnlessTheCompactKeysSayOtherwise) {
  const std::string scene = R"({"objects": [{"name": "T", "text": "t", "ui": {"align": "left",
      "portrait": {"align": "center"}, "compact": {"landscape": {"align": "right"}}}}]})";
  using A = engine::Widget::Align;
  const struct {
    float w, h, ratio;
    A align;
  } cases[] = {{1280, 720, 1, A::Left},
               {720, 1280, 1, A::Center},
               {1170, 2532, 3, A::Center},
               {2532, 1170, 3, A::Right}};
  for (const auto& c : cases) {
    engine::Platform platform;
    engine::Observer observer;
    engine::World world{platform, observer, nullptr};
    world.replaceScene(*engine::parseScene(scene, "units.json", "units", {}));
    world.setScreenSize({c.w, c.h});
    world.setPixelRatio(c.ratio);
    const engine::Widget& w = *world.findPath("/T")->widget;
    EXPECT_EQ(w.alignFor(engine::screenShape(world)), c.align) << c.w << "x" << c.h;
  }
}

// Bodies drawn close together, each with a target over it: their reaches overlap, so a press
// goes to the body whose centre is nearest, even inside the front target's own square; and on a
// phone a target by the screen's edge stays centred on its body rather than being moved in.
TEST(LayoutUnits, TargetsOverTheModelsGiveAPressToTheNearestBodyAndStayOnTheirBodies) {
  const std::string scene = R"({"objects": [
    {"name": "Spots", "ui": {"anchor": "fill", "blocks": false}, "children": [
      {"name": "Back", "button": [], "ui": {"anchor": "center", "size": [40, 40], "offset": [0, 0]}},
      {"name": "Front", "button": [], "ui": {"anchor": "center", "size": [40, 40], "offset": [30, 0]}},
      {"name": "Edge", "button": [], "ui": {"anchor": "right", "pivot": [0.5, 0.5], "size": [40, 40]}}]},
    {"name": "Panel", "ui": {"anchor": "top", "size": [200, 80], "offset": [0, -20], "style": "panel"}}
  ]})";
  const float ratio = 3;
  engine::Platform platform;
  engine::Observer observer;
  engine::World world{platform, observer, nullptr};
  engine::RoughMeasure measure;
  world.replaceScene(*engine::parseScene(scene, "units.json", "units", {}));
  for (const char* name : {"/Spots/Back", "/Spots/Front", "/Spots/Edge"})
    world.findPath(name)->widget->overModels = true;
  world.setScreenSize({1170, 2532});
  world.setPixelRatio(ratio);
  engine::layoutInterface(world, measure);
  const engine::Object* back = world.findPath("/Spots/Back");
  const engine::Object* front = world.findPath("/Spots/Front");
  const engine::Object* edge = world.findPath("/Spots/Edge");
  const engine::Rect e = edge->widget->rect;
  EXPECT_NEAR(e.x + e.w * 0.5f, 1170, 0.01f) << "the target by the edge was moved off its body";
  const glm::vec2 middle(585, 1266);
  const struct {
    float dp;  // from the back target's centre, across
    const engine::Object* lands;
  } presses[] = {{0, back}, {14, back}, {16, front}, {30, front}, {-22, back}, {52, front}};
  for (const auto& p : presses) {
    EXPECT_EQ(engine::interfaceHit(world, middle + glm::vec2(p.dp * ratio, 0)), p.lands) << p.dp;
  }
  // A panel in front keeps its presses.
  const engine::Rect panel = world.findPath("/Panel")->widget->rect;
  EXPECT_EQ(engine::interfaceHit(world, {panel.x + 2, panel.y + 2}), world.findPath("/Panel"));
}

TEST(LayoutUnits, ACompactPlacementsKeysAreCheckedWhereTheyStand) {
  const std::string scene = R"({"objects": [{"name": "P", "ui": {"compact": {"landscape":
      {"size": [1, 1], "colour": 1}}}}]})";
  try {
    engine::parseScene(scene, "units.json", "units", {});
    FAIL() << "an unknown key loaded";
  } catch (const engine::SceneFileError& e) {
    EXPECT_NE(std::string(e.what()).find("/ui/compact/landscape/colour: unknown key"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace

// A card drawn wider than a phone is held to the screen: its fitted height is that of its text
// wrapped at the held width, else the last lines fall outside it (or a fitted card scrolls for no
// reason); the same card on a desktop keeps the width it asked for.
TEST(LayoutUnits, AFittedCardHeldToAPhoneTakesTheHeightOfItsTextAtTheHeldWidth) {
  const std::string scene = R"({"objects": [{"name": "Card", "text":
      "Did you know? The Sun holds about 99.8% of all the mass in the solar system.",
      "ui": {"anchor": "bottom", "pivot": [0.5, 0], "size": [620, 0], "fit": true,
             "padding": [22, 16], "textSize": 17, "style": "panel"}}]})";
  const struct {
    float w, h, ratio;
    float widthDp;  // what the card takes
  } cases[] = {{1280, 720, 1, 620}, {1080, 1920, 3, 360 - 16}, {1170, 2532, 3, 390 - 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    engine::Platform platform;
    engine::Observer observer;
    engine::World world{platform, observer, nullptr};
    engine::RoughMeasure measure;
    world.replaceScene(*engine::parseScene(scene, "units.json", "units", {}));
    world.setScreenSize({c.w, c.h});
    world.setPixelRatio(c.ratio);
    engine::layoutInterface(world, measure);
    const engine::Object& card = *world.findPath("/Card");
    const engine::Rect r = card.widget->rect;
    EXPECT_NEAR(r.w / c.ratio, c.widthDp, 0.01f);
    const float text = measure.height(card.label->text, false, r.w - 44 * c.ratio, 17 * c.ratio);
    EXPECT_NEAR(r.h, text + 32 * c.ratio, 0.01f);
  }
}

// On a phone, a scroll view whose padding holds a heading and a close control that stand still:
// what scrolls shows only between the padding, never under them, while a finger pressing a row
// just by the padding still reaches it.
TEST(LayoutUnits, WhatScrollsShowsInsideThePaddingWhereTheHeadingStandsStill) {
  const std::string scene = R"({"objects": [{"name": "Panel",
      "ui": {"anchor": "center", "size": [300, 300], "stack": "vertical", "scroll": true,
             "padding": [10, 100, 10, 10], "style": "card"},
      "children": [
        {"name": "Heading", "text": "Where to?", "ui": {"free": true, "anchor": "top",
           "size": [280, 80], "offset": [0, -10], "style": "heading"}},
        {"name": "A", "text": "A", "button": [], "ui": {"size": [0, 40], "style": "button"}},
        {"name": "B", "text": "B", "button": [], "ui": {"size": [0, 400], "style": "button"}}]}]})";
  engine::Platform platform;
  engine::Observer observer;
  engine::World world{platform, observer, nullptr};
  engine::RoughMeasure measure;
  world.replaceScene(*engine::parseScene(scene, "units.json", "units", {}));
  world.setScreenSize({390, 844});  // a phone at a ratio of 1
  engine::layoutInterface(world, measure);
  const engine::Rect panel = world.findPath("/Panel")->widget->rect;
  const float innerTop = panel.top() - 100;
  const engine::Widget& a = *world.findPath("/Panel/A")->widget;
  EXPECT_NEAR(a.clip.top(), innerTop, 0.01f);
  EXPECT_GT(a.hit.top(), innerTop) << "a finger by the row lost it to the padding";

  world.findPath("/Panel")->widget->scrollOffset = 60;  // A has gone up, under the heading
  engine::layoutInterface(world, measure);
  const engine::Widget& heading = *world.findPath("/Panel/Heading")->widget;
  const engine::Widget& b = *world.findPath("/Panel/B")->widget;
  EXPECT_NEAR(heading.rect.top(), panel.top() - 10, 0.01f) << "the heading scrolled";
  EXPECT_NEAR(b.clip.top(), innerTop, 0.01f);
  EXPECT_NEAR(b.clip.y, panel.y + 10, 0.01f);
  EXPECT_LE(a.clip.h, 0.0f) << "the row still shows under the heading";
}
