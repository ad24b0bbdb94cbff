// The reader's gestures, through the host core with no window: each case starts a screen of the
// content, sends the core the events a host would translate from its own (pointer, touch,
// wheel, pinch, keys) and checks what the screen then holds, on a landscape and a portrait
// screen alike.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/drive/driver.hpp"
#include "app/host/host_core.hpp"
#include "engine/camera.hpp"
#include "engine/object.hpp"
#include "engine/picking.hpp"
#include "engine/world.hpp"
#include "shell/body_card_panel.hpp"

namespace {

using app::HostEvent;
using Kind = HostEvent::Kind;
using Key = interface::InterfaceInput::Key;

// One frame is a sixtieth of a second of screen time, so the 30 frames run after each setup
// command come to half a second, whatever time the test itself takes.
constexpr float kDt = 1.0f / 60.0f;

// A screen of the content in a host with no window: the core draws nothing, but lays out the
// interface and takes in the reader's events as a window's core does.
class Screen : public app::NativeScreen {
 public:
  // The screen is brought up in a fixed order: the core opens the content, the driver is attached
  // to it, and only then are commands run. The setup goes through the driver, not through
  // gestures, so a case tests its own gesture alone. Frames follow each command because controls
  // have places to aim at only once a frame has laid them out.
  Screen(glm::ivec2 size, const std::string& scene, const std::vector<std::string>& setup)
      : size_(size), scene_(scene) {
    app::HostCore::Options o;
    o.content = ORRERY_CONTENT_DIR;
    o.draws = false;
    o.ads = false;
    core_ = std::make_unique<app::HostCore>(o, *this);
    std::string error;
    EXPECT_TRUE(core_->open(error)) << error;
    drive::Options d;
    d.content = ORRERY_CONTENT_DIR;
    driver_ = std::make_unique<drive::Driver>(d, out_, err_);
    core_->attach(*driver_);
    driver_->execute("start " + scene);
    frames(3);
    for (const auto& line : setup) {
      driver_->execute(line);
      frames(30);
    }
  }
  glm::ivec2 drawableSize() const override { return size_; }
  // The screen's scene again, as a new launch shows it.
  void restart() {
    // Only the scene is started again; the setup commands are not repeated. A case that calls this
    // after a non-empty setup has to bring the screen back to its own starting point.
    driver_->execute("start " + scene_);
    frames(3);
  }

  engine::World& world() { return driver_->world(); }
  app::HostCore& core() { return *core_; }
  // Every frame goes through here, the constructor's too, so ran_ is the full age of the screen.
  // The comparison screen is aged by that count; a direct call of core_->frame would leave the two
  // out of step.
  void frames(int n) {
    for (int i = 0; i < n; ++i) core_->frame(kDt);
    ran_ += n;
  }
  int framesRun() const { return ran_; }

  // ---- gestures ----
  void push(const HostEvent& e) { core_->push(e); }
  // The press and the release fall in separate frames, so the core meets a pointer that is down
  // before it meets one that is up. The three frames after the release give the screen time to
  // show what the press did.
  void tap(glm::vec2 at) {
    push(HostEvent::pointer(Kind::PointerDown, at));
    frames(1);
    push(HostEvent::pointer(Kind::PointerUp, at));
    frames(3);
  }
  // A press at `from` moved to `to` in `steps` frames, then released there.
  void drag(glm::vec2 from, glm::vec2 to, int steps = 10) {
    push(HostEvent::pointer(Kind::PointerDown, from));
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      // Each point is worked out from `from`, not from the point before, so rounding does not add
      // up. From x = 100 to x = 200 in ten steps, the moves land on 110, 120 and so on to 200, one
      // a frame.
      push(HostEvent::pointer(Kind::PointerMove, from + (to - from) * (static_cast<float>(i) /
                                                                       static_cast<float>(steps))));
      frames(1);
    }
    push(HostEvent::pointer(Kind::PointerUp, to));
    frames(3);
  }
  void key(Key k, bool shift = false) {
    push(HostEvent::pressKey(k, shift));
    frames(2);
  }
  // `lines` is the turn of one notch, not of the whole gesture: -1 with the default five notches
  // sends five events of -1, one a frame.
  void wheel(glm::vec2 at, float lines, int notches = 5) {
    for (int i = 0; i < notches; ++i) {
      push(HostEvent::wheel(at, lines));
      frames(1);
    }
    frames(3);
  }
  // The same factor goes out with each of the `steps` events; it is not shared out among them, so
  // more steps ask for a stronger pinch.
  void pinch(glm::vec2 at, float factor, int steps = 5) {
    for (int i = 0; i < steps; ++i) {
      push(HostEvent::pinch(at, factor));
      frames(1);
    }
    frames(3);
  }
  // Two fingers of a touch screen moving apart by `spread` pixels each, around `at`.
  void spreadFingers(glm::vec2 at, float spread, int steps = 10) {
    // The fingers start 80 pixels apart and move only along x. A spread of 200 in ten steps moves
    // each by 20 pixels a frame and leaves them 480 apart, which still fits the 720 pixels of the
    // portrait screen when `at` is its middle.
    const glm::vec2 step(spread / static_cast<float>(steps), 0.0f);
    glm::vec2 a = at - glm::vec2(40.0f, 0.0f), b = at + glm::vec2(40.0f, 0.0f);
    finger(1, engine::Touch::Phase::Began, a, {});
    finger(2, engine::Touch::Phase::Began, b, {});
    frames(1);
    for (int i = 0; i < steps; ++i) {
      a -= step;
      b += step;
      // Both fingers' moves are pushed before the frame runs, so the core takes them in together.
      // Each finger keeps its id from Began to Ended, and its delta is the same step that was just
      // added to its position.
      finger(1, engine::Touch::Phase::Moved, a, -step);
      finger(2, engine::Touch::Phase::Moved, b, step);
      frames(1);
    }
    finger(1, engine::Touch::Phase::Ended, a, {});
    finger(2, engine::Touch::Phase::Ended, b, {});
    frames(3);
  }

  // ---- what the screen holds ----
  engine::Object* find(const std::string& path) { return world().findPath(path); }
  bool shown(const std::string& path) {
    engine::Object* o = find(path);
    return o && o->shown();
  }
  // A missing control is recorded as a failure and gives the origin, so the case goes on without
  // touching a null widget. EXPECT is used because ASSERT returns without a value and cannot stand
  // in a function that returns one.
  glm::vec2 centre(const std::string& path) {
    engine::Object* o = find(path);
    EXPECT_TRUE(o && o->widget) << path << ": no such control";
    if (!o || !o->widget) return glm::vec2(0.0f);
    const engine::Rect& r = o->widget->rect;
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  glm::vec2 middle() const { return glm::vec2(size_) * 0.5f; }
  std::string focused() const {
    const engine::Object* f = core_->input().state().focused;
    return f ? f->path() : "";
  }
  // A smaller value is a closer view: the zoom-in cases expect it to fall. With no main camera the
  // failure is recorded and 0 returned.
  float fov() {
    engine::Object* camera = world().mainCamera();
    EXPECT_TRUE(camera && camera->camera) << "no main camera";
    return camera && camera->camera ? camera->camera->fov : 0.0f;
  }
  // The first shown view under `path` with room to scroll.
  engine::Object* scrollView(const std::string& path) {
    // The search starts with the panel itself and then goes down through its children in order. It
    // gives null both when the path is missing and when nothing shown there can scroll, so callers
    // assert on the result before using it.
    engine::Object* panel = find(path);
    return panel ? scrollable(*panel) : nullptr;
  }
  // A point of the screen on a shown model a press may drag, and that model.
  engine::Object* modelAt(glm::vec2& at) {
    // An 11 by 11 grid of points is tried, from 1/12 to 11/12 of each side, so none lies on the
    // screen's edge. On 1280x720 the first is about (107, 60). `at` is written only when a model
    // is found; a null result leaves it as it was.
    for (int y = 1; y < 12; ++y) {
      for (int x = 1; x < 12; ++x) {
        const glm::vec2 p(static_cast<float>(size_.x * x) / 12.0f,
                          static_cast<float>(size_.y * y) / 12.0f);
        // Being picked is not enough: the object must also be shown and have a collider, or the
        // drag that follows would not be known to start on a model.
        if (engine::Object* o = engine::pickAt(world(), p); o && o->shown() && o->collider) {
          at = p;
          return o;
        }
      }
    }
    return nullptr;
  }

 private:
  static engine::Object* scrollable(engine::Object& o) {
    if (o.shown() && o.widget && o.widget->scrollRoom > 0.0f) return &o;
    for (const auto& c : o.children()) {
      if (engine::Object* s = scrollable(*c)) return s;
    }
    return nullptr;
  }
  void finger(int id, engine::Touch::Phase phase, glm::vec2 at, glm::vec2 delta) {
    engine::Touch t;
    t.id = id;
    t.phase = phase;
    t.position = at;
    t.delta = delta;
    push(HostEvent::finger(t));
  }

  glm::ivec2 size_;
  std::string scene_;
  // The driver is built with these streams, so they are declared before it and destroyed after it.
  std::ostringstream out_, err_;
  std::unique_ptr<app::HostCore> core_;
  std::unique_ptr<drive::Driver> driver_;
  int ran_ = 0;
};

// An ASSERT that fails inside `check` returns from that function only; the test then goes on with
// the next gesture in the table.
struct Gesture {
  const char* name;
  const char* scene;
  std::vector<std::string> setup;  // driver commands that bring the screen to the case
  // The gesture, and what must hold after it; `still` is the same screen after as many
  // frames with no gesture, for what moves on its own.
  std::function<void(Screen& s, const std::function<Screen&()>& still)> check;
};

const char* const kExplore = "/Canvas/exploreMainButton";
const char* const kExplorePanel = "/Canvas/explorePanel";
const char* const kSettings = "/Canvas/settingPanel";
const char* const kBodyCard = "/BodyCard/Screen";

// Cases that need no comparison leave the second parameter unnamed and never call it, so no second
// screen is built for them.
const std::vector<Gesture> kGestures = {
    {"a tap on a control presses it",
     "MainMenuFinal",
     {},
     [](Screen& s, auto&) {
       // The panel has to be closed beforehand, or the expectation after the tap would hold
       // without any press.
       ASSERT_FALSE(s.shown(kExplorePanel));
       s.tap(s.centre(kExplore));
       EXPECT_TRUE(s.shown(kExplorePanel));
     }},
    {"a press that slides off its control and is released there does nothing",
     "MainMenuFinal",
     {},
     [](Screen& s, auto&) {
       const glm::vec2 c = s.centre(kExplore);
       // One slide goes along y and one along x, each nine tenths of half the screen: 324 and 576
       // pixels on 1280x720. Both start on the control's centre and end well away from it.
       s.drag(c, c + glm::vec2(0.0f, s.middle().y * 0.9f));
       EXPECT_FALSE(s.shown(kExplorePanel));
       s.drag(c, c + glm::vec2(s.middle().x * 0.9f, 0.0f));
       EXPECT_FALSE(s.shown(kExplorePanel));
     }},
    {"a drag across a model turns it",
     "smallBodiesF",
     {"click /Canvas/smallTHreeDView"},
     [](Screen& s, auto& still) {
       glm::vec2 at;
       engine::Object* model = s.modelAt(at);
       ASSERT_NE(model, nullptr) << "no model to drag in the model view";
       const std::string path = model->path();
       s.drag(at, at + glm::vec2(s.middle().x * 0.5f, 0.0f));
       // The comparison screen is asked for after the drag, not before. It is aged to the frame
       // count of `s` at the first call, so a model that spins by itself has spun as long on both,
       // and what difference remains comes from the drag.
       engine::Object* unturned = still().find(path);
       ASSERT_NE(unturned, nullptr);
       const glm::quat a = model->transform.rotation, b = unturned->transform.rotation;
       // The dot product of two unit quaternions is the cosine of half the angle between them, and
       // its sign is dropped because q and -q are the same rotation. Below 0.9999 means the two
       // differ by more than about 1.6 degrees.
       EXPECT_LT(std::abs(glm::dot(a, b)), 0.9999f) << path << " did not turn";
     }},
    {"a drag over a reading panel scrolls it",
     "SolarSystem",
     {"click /Canvas/mainSolarPanel/Topics/InDepth"},
     [](Screen& s, auto&) {
       engine::Object* view = s.scrollView("/Canvas/inDepthPanel");
       ASSERT_NE(view, nullptr) << "the reading panel has nothing to scroll";
       const float before = view->widget->scrollOffset;
       const glm::vec2 c = s.centre(view->path());
       // The pointer travels 200 pixels in +y across the middle of the view. The check asks for
       // more than 50 of scroll, not for the exact distance, so it holds as long as a clear part
       // of the drag reaches the text.
       s.drag(c - glm::vec2(0.0f, 100.0f), c + glm::vec2(0.0f, 100.0f));
       EXPECT_GT(view->widget->scrollOffset, before + 50.0f);
       EXPECT_TRUE(s.shown("/Canvas/inDepthPanel")) << "the drag pressed a control";
     }},
    {"a trackpad pinch zooms the model view",
     "smallBodiesF",
     {"click /Canvas/smallTHreeDView"},
     [](Screen& s, auto&) {
       const float before = s.fov();
       s.pinch(s.middle(), 1.2f);
       EXPECT_LT(s.fov(), before - 0.5f) << "fingers apart zoom in";
     }},
    {"two fingers spread on a touch screen zoom the model view",
     "smallBodiesF",
     {"click /Canvas/smallTHreeDView"},
     [](Screen& s, auto&) {
       const float before = s.fov();
       s.spreadFingers(s.middle(), 200.0f);
       EXPECT_LT(s.fov(), before - 0.5f);
     }},
    {"a wheel over a reading panel scrolls its text",
     "SolarSystem",
     {"click /Canvas/mainSolarPanel/Topics/InDepth"},
     [](Screen& s, auto& still) {
       engine::Object* view = s.scrollView("/Canvas/inDepthPanel");
       ASSERT_NE(view, nullptr);
       const float before = view->widget->scrollOffset;
       s.wheel(s.centre(view->path()), -1.0f);
       EXPECT_GT(view->widget->scrollOffset, before) << "toward the reader: further down";
       // The fov is compared with the still screen, not with a value taken earlier, so a camera
       // that moves on its own in this scene is not mistaken for a zoom.
       EXPECT_FLOAT_EQ(s.fov(), still().fov()) << "the wheel over text zoomed the scene";
     }},
    {"a wheel over a model zooms it",
     "smallBodiesF",
     {"click /Canvas/smallTHreeDView"},
     [](Screen& s, auto&) {
       const float before = s.fov();
       s.wheel(s.middle(), 1.0f);
       // Only a change is asked for here, in either direction; the pinch cases are the ones that
       // fix which way is closer.
       EXPECT_NE(s.fov(), before);
     }},
    {"Tab walks the controls and Shift+Tab walks them back",
     "MainMenuFinal",
     {},
     [](Screen& s, auto&) {
       std::vector<std::string> ahead, back;
       for (int i = 0; i < 4; ++i) {
         s.key(Key::Tab);
         ahead.push_back(s.focused());
       }
       for (int i = 0; i < 3; ++i) {
         s.key(Key::Tab, true);
         back.push_back(s.focused());
       }
       for (const auto& f : ahead) EXPECT_FALSE(f.empty());
       // A set drops repeats, so a focus that stuck on one control or came round too early would
       // leave fewer than four.
       EXPECT_EQ(std::set<std::string>(ahead.begin(), ahead.end()).size(), 4u)
           << "four Tabs, four controls";
       // Four Tabs end on ahead[3], so three steps back must pass ahead[2], ahead[1] and ahead[0].
       // The last one is not repeated, since the first Shift+Tab already leaves it.
       EXPECT_EQ(back, (std::vector<std::string>{ahead[2], ahead[1], ahead[0]}));
     }},
    {"Enter and Space press the focused control",
     "MainMenuFinal",
     {},
     [](Screen& s, auto&) {
       for (const Key press : {Key::Enter, Key::Space}) {
         // The eight Tabs are a limit, not a count the menu must have. If the focus never comes to
         // the button the loop ends and the ASSERT below fails, where an open loop would hang.
         for (int i = 0; i < 8 && s.focused() != kExplore; ++i) s.key(Key::Tab);
         ASSERT_EQ(s.focused(), kExplore);
         ASSERT_FALSE(s.shown(kExplorePanel));
         s.key(press);
         EXPECT_TRUE(s.shown(kExplorePanel)) << (press == Key::Enter ? "Enter" : "Space");
         // Enter has opened the panel, so the scene is started afresh before Space is tried;
         // otherwise the check that the panel is closed would fail on the second round.
         s.restart();
       }
     }},
    {"Escape goes back: at the menu it asks whether to quit",
     "MainMenuFinal",
     {},
     [](Screen& s, auto&) {
       ASSERT_FALSE(s.shown("/Canvas/QuitPanel"));
       s.key(Key::Back);
       EXPECT_TRUE(s.shown("/Canvas/QuitPanel"));
     }},
    {"Escape closes an open reading panel",
     "SolarSystem",
     {"click /Canvas/mainSolarPanel/Topics/InDepth"},
     [](Screen& s, auto&) {
       ASSERT_TRUE(s.shown("/Canvas/inDepthPanel"));
       s.key(Key::Back);
       EXPECT_FALSE(s.shown("/Canvas/inDepthPanel"));
     }},
    {"an open card takes the presses meant for what it covers",
     "MainMenuFinal",
     {"click /Canvas/settingButton"},
     [](Screen& s, auto&) {
       ASSERT_TRUE(s.shown(kSettings));
       ASSERT_TRUE(s.shown(kExplore)) << "the control under the card is still there";
       s.tap(s.centre(kExplore));
       EXPECT_FALSE(s.shown(kExplorePanel));
       EXPECT_TRUE(s.shown(kSettings));
       s.tap(s.centre(std::string(kSettings) + "/Close"));
       EXPECT_FALSE(s.shown(kSettings)) << "the card's own control is pressed";
     }},
    {"the focus stays inside an open card",
     "MainMenuFinal",
     {"click /Canvas/settingButton"},
     [](Screen& s, auto&) {
       for (int i = 0; i < 12; ++i) {
         // The keys go Tab, Tab, Shift+Tab and over again, eight forward and four back in all, so
         // the focus is tried at the card's ends in both directions.
         s.key(Key::Tab, i % 3 == 2);
         // rfind with position 0 matches only at the start, so this asks whether the path begins
         // with the card's own. The closing slash keeps out siblings with a longer name, and an
         // empty focus fails too.
         EXPECT_EQ(s.focused().rfind(std::string(kSettings) + "/", 0), 0u)
             << "the focus left the card for " << s.focused();
       }
     }},
    {"a drag from a body turns its model and opens no card",
     "smallBodiesF",
     {"click /Canvas/smallTHreeDView"},
     [](Screen& s, auto& still) {
       ASSERT_TRUE(s.shown("/BodySpots/Pluto")) << "Pluto has no tap target in the model view";
       // The drag starts on the body's tap target, where a tap would open the card. It is the
       // movement alone that must decide for turning the model.
       const glm::vec2 at = s.centre("/BodySpots/Pluto");
       s.drag(at, at + glm::vec2(s.middle().x * 0.5f, 0.0f));
       EXPECT_FALSE(s.shown(kBodyCard)) << "a drag opened the card";
       engine::Object* model = s.find("/smallBodiesObjects/Pluto");
       engine::Object* unturned = still().find("/smallBodiesObjects/Pluto");
       ASSERT_TRUE(model && unturned);
       EXPECT_LT(std::abs(glm::dot(model->transform.rotation, unturned->transform.rotation)),
                 0.9999f)
           << "Pluto did not turn";
     }},
    {"Escape, the close control and a tap beside it close a body's card, and nothing else",
     "MoonsAll",
     {"click /Canvas/apearButtons/moonThreeDbutton"},
     [](Screen& s, auto&) {
       const glm::vec2 corner(8.0f, 8.0f);
       // Each round opens the card again from the model view, so it also shows that the round
       // before left Io's tap target in working order.
       for (int way = 0; way < 3; ++way) {
         s.tap(s.centre("/BodySpots/Io"));
         ASSERT_TRUE(s.shown(kBodyCard));
         if (way == 0) s.key(Key::Back);
         if (way == 1) s.tap(s.centre(std::string(kBodyCard) + "/Card/Close"));
         if (way == 2) s.tap(corner);
         EXPECT_FALSE(s.shown(kBodyCard)) << "way " << way;
         // Back could also have left the model view behind the card, and the corner tap could have
         // reached something there, so the view is checked after each way.
         EXPECT_TRUE(s.shown("/moonAll")) << "closing the card left the model view, way " << way;
       }
     }},
    {"Read more opens a body's reading over its card, and its close control goes back to the card",
     "smallBodiesF",
     {"click /Canvas/smallTHreeDView"},
     [](Screen& s, auto&) {
       // The reading's path lies below the card's, so the card must stay shown for the reading to
       // show, while closing the reading must not take the card with it.
       const std::string more = std::string(kBodyCard) + "/More";
       s.tap(s.centre("/BodySpots/Ceres"));
       ASSERT_TRUE(s.shown(kBodyCard));
       s.tap(s.centre(std::string(kBodyCard) + "/Card/ReadMore"));
       ASSERT_TRUE(s.shown(more));
       EXPECT_EQ(s.find(more + "/Title")->label->text, "Ceres");
       EXPECT_GT(s.find(more + "/Text")->label->text.size(), 500u) << "the in-depth reading";
       s.key(Key::Back);
       EXPECT_FALSE(s.shown(more));
       EXPECT_TRUE(s.shown(kBodyCard)) << "the back key closed more than the reading";
       // Back has closed the first reading, so it is opened a second time to try its own close
       // control; both ways must end on the card.
       s.tap(s.centre(std::string(kBodyCard) + "/Card/ReadMore"));
       s.tap(s.centre(more + "/Close"));
       EXPECT_FALSE(s.shown(more));
       EXPECT_TRUE(s.shown(kBodyCard));
       EXPECT_TRUE(s.shown("/Canvas/smallBack")) << "the model view's own way back is still there";
     }},
    {"Tab reaches the bodies of a model view, Enter opens one's card, and the focus stays in it",
     "MoonsAll",
     {"click /Canvas/apearButtons/moonThreeDbutton"},
     [](Screen& s, auto&) {
       for (int i = 0; i < 40 && s.focused().rfind("/BodySpots/", 0) != 0; ++i) s.key(Key::Tab);
       // The path is taken before Enter, because the focus moves into the card once that opens.
       const std::string body = s.focused();
       ASSERT_EQ(body.rfind("/BodySpots/", 0), 0u) << "no body is reached by Tab";
       s.key(Key::Enter);
       ASSERT_TRUE(s.shown(kBodyCard));
       // Which body Tab reaches first is left open, so the expected title is read from that body's
       // own spot and not written out here.
       const orrery::BodySpot* spot = s.find(body)->behaviour<orrery::BodySpot>();
       ASSERT_NE(spot, nullptr);
       EXPECT_EQ(s.find(std::string(kBodyCard) + "/Card/Title")->label->text, spot->title);
       for (int i = 0; i < 6; ++i) {
         s.key(Key::Tab, i % 3 == 2);
         EXPECT_EQ(s.focused().rfind(std::string(kBodyCard) + "/", 0), 0u)
             << "the focus left the card for " << s.focused();
       }
     }},
};

const glm::ivec2 kShapes[] = {{1280, 720}, {720, 1280}};

TEST(GestureTable, EachGestureDoesWhatTheReaderMeantOnBothShapes) {
  for (const glm::ivec2 shape : kShapes) {
    for (const Gesture& g : kGestures) {
      SCOPED_TRACE(std::string(g.name) + " at " + std::to_string(shape.x) + "x" +
                   std::to_string(shape.y));
      Screen s(shape, g.scene, g.setup);
      std::unique_ptr<Screen> quiet;
      // The second screen is built only when a case first asks for it, and it is aged once. After
      // one setup command both start at 33 frames; a ten-step drag adds 1 + 10 + 3, so `s` stands
      // at 47 and the quiet one runs 14 more. Later calls return it without ageing it again, so a
      // case has to finish its gesture before the first call.
      const std::function<Screen&()> still = [&]() -> Screen& {
        if (!quiet) {
          quiet = std::make_unique<Screen>(shape, g.scene, g.setup);
          const int more = s.framesRun() - quiet->framesRun();
          quiet->frames(more);
        }
        return *quiet;
      };
      g.check(s, still);
    }
  }
}

// One body of each model view: a tap on it opens its card, which names it and what it circles.
TEST(BodyCards, ATapOnABodyOfEachModelViewOpensItsCard) {
  // The spot's name and the card's title are held apart because they can differ: the spot Sun is
  // titled "The Sun", and KuiperBelt "The Kuiper belt".
  struct Case {
    const char* scene;
    const char* view;  // the control that shows the model view
    const char* spot;
    const char* title;
    const char* circles;
  };
  const Case cases[] = {
      {"MoonsAll", "/Canvas/apearButtons/moonThreeDbutton", "Ganymede", "Ganymede",
       "Circles Jupiter"},
      {"MoonsAll", "/Canvas/apearButtons/moonThreeDbutton", "Charon", "Charon",
       "Circles the dwarf planet Pluto"},
      {"PlanetsFull", "/Canvas/threeDView", "Saturn", "Saturn", "Circles the Sun"},
      {"SolarSystem", "/Canvas/ViewControls/threedView", "Sun", "The Sun",
       "Circles the centre of the Milky Way"},
      {"smallBodiesF", "/Canvas/smallTHreeDView", "Ceres", "Ceres", "Circles the Sun"},
      {"RegionMainMesket", "/Canvas/regionthreedView", "KuiperBelt", "The Kuiper belt",
       "Circles the Sun, beyond Neptune"},
  };
  for (const glm::ivec2 shape : kShapes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.scene) + " " + c.spot + " at " + std::to_string(shape.x) + "x" +
                   std::to_string(shape.y));
      // The click on the view's control goes in as setup, so its 30 frames have passed before the
      // tap target is looked for.
      Screen s(shape, c.scene, {std::string("click ") + c.view});
      const std::string spot = std::string("/BodySpots/") + c.spot;
      ASSERT_TRUE(s.shown(spot)) << "the body has no tap target";
      ASSERT_FALSE(s.shown(kBodyCard));
      s.tap(s.centre(spot));
      ASSERT_TRUE(s.shown(kBodyCard));
      EXPECT_EQ(s.find(std::string(kBodyCard) + "/Card/Title")->label->text, c.title);
      EXPECT_EQ(s.find(std::string(kBodyCard) + "/Card/Circles")->label->text, c.circles);
      EXPECT_FALSE(s.find(std::string(kBodyCard) + "/Card/Text")->label->text.empty());
    }
  }
}

}  // namespace
