// Every shown control can be pressed at every screen shape: on the screen, and not under
// another widget that takes the press. Each scene is laid out at 1280x720 and 720x1280 and at
// the phones' shapes either way up (at a pixel ratio of 3) as the driver lays it out, in the
// state it starts in and in the state each control shown there leads to when pressed once; a
// second later, when the panels have finished sliding in; and with a house card showing over
// it. On a phone, texts must be large enough to read, controls large enough for a finger, and
// what a panel holds inside it.
#include <cmath>
#include <set>
#include <sstream>
#include <vector>

#include "app/check/findings.hpp"
#include "app/drive/driver.hpp"
#include "engine/binding.hpp"
#include "engine/layout.hpp"
#include "engine/object.hpp"
#include "platform/common/house_ads.hpp"

namespace orrery::check {

namespace {

struct Shape {
  int width, height;  // dp
  int ratio;          // pixels per dp
  const char* name;
  bool phone() const { return ratio > 1; }
};
constexpr Shape kShapes[] = {{1280, 720, 1, "1280x720"}, {720, 1280, 1, "720x1280"},
                             {360, 640, 3, "360x640@3"}, {640, 360, 3, "640x360@3"},
                             {390, 844, 3, "390x844@3"}, {844, 390, 3, "844x390@3"},
                             {430, 932, 3, "430x932@3"}, {932, 430, 3, "932x430@3"}};

constexpr float kBodyDp = 16.0f;       // the least size of a text to read
constexpr float kSecondaryDp = 14.0f;  // of a caption, a label, a hint

bool secondary(engine::Style s) {
  using engine::Style;
  return s == Style::Caption || s == Style::Label || s == Style::Hint || s == Style::Figure;
}

// The nearest panel around an object, and whether it scrolls or a scroll view lies between.
const engine::Object* panelOf(const engine::Object& o, engine::ScreenShape shape, bool& scrolls) {
  scrolls = false;
  for (const engine::Object* a = o.parent(); a; a = a->parent()) {
    if (!a->widget) continue;
    if (a->widget->placement(shape).scroll) scrolls = true;
    if (engine::styleInfo(a->widget->style).surface == engine::Surface::Panel) return a;
  }
  return nullptr;
}

std::string dp(float v) {
  std::ostringstream s;
  s << std::round(v * 10.0f) / 10.0f << " dp";
  return s.str();
}

constexpr float kSlop = 1.0f;    // pixels a rectangle may stand over the edge by rounding
constexpr int kSettle = 60;      // frames for the panels' animations to finish
constexpr int kCardShown = 150;  // frames until a shown house card's close control is there

// A house card the scene may show: one about another topic.
std::string cardFor(const std::string& scene) {
  for (const auto& card : platform::houseCards()) {
    if (!card.about(scene)) return card.topic;
  }
  return "none";
}

std::string rectText(const engine::Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
  return s.str();
}

// The scroll view a control scrolls with, if any.
const engine::Object* scrollViewOf(const engine::Object& o, engine::ScreenShape portrait) {
  for (const engine::Object* a = o.parent(); a; a = a->parent()) {
    if (a->widget && a->widget->placement(portrait).scroll) return a;
  }
  return nullptr;
}

// Whether an object is a modal card shown at the front, or lies on one: what stands behind it
// is reached once it closes.
bool inModal(const engine::World& world, const engine::Object& o) {
  const engine::Object* modal = engine::frontModal(world);
  for (const engine::Object* a = &o; a; a = a->parent()) {
    if (a == modal || (a->widget && engine::isModal(*a->widget))) return true;
  }
  return false;
}

// The modal card an object lies on, or nullptr.
const engine::Object* modalOf(const engine::Object& o) {
  for (const engine::Object* a = &o; a; a = a->parent()) {
    if (a->widget && engine::isModal(*a->widget)) return a;
  }
  return nullptr;
}

// What covers a control at its centre: the object a press there lands on, when not the
// control itself; nullptr for a free control (or one scrolled out of its view's window).
const engine::Object* coverOf(const engine::World& world, const engine::Object& o) {
  const engine::Rect r = o.widget->rect;
  const glm::vec2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  if (!o.widget->clip.contains(centre)) return nullptr;
  const engine::Object* hit = engine::interfaceHit(world, centre);
  return hit == &o ? nullptr : hit;
}

class LayoutCheck {
 public:
  LayoutCheck(const Content& content, Findings& out) : out_(out) {
    drive::Options options;
    options.content = content.dir;
    options.assets = content.assets;
    driver_ = std::make_unique<drive::Driver>(options, sink_, sink_);
  }

  // The start, then each control a reader can press there, pressed once from the start.
  void scene(const Scene& s) {
    for (const Shape& shape : kShapes) {
      if (!start(s, shape)) continue;
      std::vector<Covered> covered;
      inspect(s, shape, "at the start", nullptr, &covered);
      std::vector<std::string> presses;
      std::set<std::string> atStart;
      driver_->world().forEachObject([&](engine::Object& o) {
        if (!o.shown()) return;
        atStart.insert(o.path());
        const bool free = !o.widget || !o.widget->laidOut || !coverOf(driver_->world(), o);
        if (o.button && free) presses.push_back(o.path());
      });
      for (const auto& path : presses) {
        if (!start(s, shape)) break;
        if (!run("click \"" + path + "\"") || driver_->world().sceneName() != s.name) continue;
        if (!run("frame " + std::to_string(kSettle)) || driver_->world().sceneName() != s.name)
          continue;
        inspect(s, shape, "after pressing " + path, &atStart, nullptr);
        uncover(covered);
      }
      for (const Covered& c : covered) {
        if (!c.reached) out_.push_back({s.file, c.control, c.what});
      }
      // The house card over the scene, once its close control shows: it stands in front of
      // everything, so its controls must be free wherever the scene's own panels are.
      if (start(s, shape) && run("card " + cardFor(s.name)) &&
          run("frame " + std::to_string(kCardShown))) {
        inspect(s, shape, "with the house card showing", &atStart, nullptr);
      }
      bodyCards(s, shape, atStart);
    }
  }

 private:
  // The card of each body a model view lets the reader tap, opened as the tap opens it: each
  // body's own texts, laid out on the scene at its start.
  void bodyCards(const Scene& s, const Shape& shape, const std::set<std::string>& atStart) {
    const engine::ClassInfo* spot = engine::Registry::instance().find("BodySpot");
    if (!spot || !start(s, shape)) return;
    std::vector<std::string> spots;
    driver_->world().forEachObject([&](engine::Object& o) {
      if (o.behaviour(*spot)) spots.push_back(o.path());
    });
    for (const auto& path : spots) {
      engine::Object* o = driver_->world().findPath(path);
      engine::Behaviour* b = o ? o->behaviour(*spot) : nullptr;
      if (!b || !driver_->world().callByName(*b, "Open") || !run("frame 2")) continue;
      inspect(s, shape, "with the card of " + path + " showing", &atStart, nullptr);
      // And its reading over it, where it has one.
      engine::Object* more = driver_->world().findPath("/BodyCard/Screen/Card/ReadMore");
      if (!more || !more->shown()) continue;
      driver_->world().press(*more);
      if (!run("frame 2")) continue;
      inspect(s, shape, "with the reading of " + path + " showing", &atStart, nullptr);
      if (engine::Object* close = driver_->world().findPath("/BodyCard/Screen/More/Close"))
        driver_->world().press(*close);
    }
  }

  // A control under something at the start, and whether a press uncovers it.
  struct Covered {
    std::string control, cover, what;
    bool reached = false;
  };

  bool run(const std::string& line) {
    try {
      driver_->execute(line);
      return true;
    } catch (const drive::DriveError&) {
      return false;
    }
  }

  bool start(const Scene& s, const Shape& shape) {
    return run("screen " + std::to_string(shape.width * shape.ratio) + " " +
               std::to_string(shape.height * shape.ratio) + " " + std::to_string(shape.ratio)) &&
           run("start " + s.name) && run("frame " + std::to_string(kSettle));
  }

  void report(const Scene& s, const engine::Object& o, const Shape& shape, const char* kind,
              const std::string& what) {
    // One line for each fault of a control at a shape, in the first state it shows in.
    if (!seen_.insert(s.name + "\n" + o.path() + "\n" + shape.name + "\n" + kind).second) return;
    out_.push_back({s.file, o.path(), std::string("at ") + shape.name + " " + what});
  }

  // The controls covered at the start that this state shows free, with their cover gone.
  void uncover(std::vector<Covered>& covered) {
    const engine::World& world = driver_->world();
    for (Covered& c : covered) {
      if (c.reached) continue;
      const engine::Object* o = world.findPath(c.control);
      const engine::Object* cover = world.findPath(c.cover);
      c.reached = o && o->shown() && o->widget && o->widget->laidOut && !coverOf(world, *o) &&
                  !(cover && cover->shown());
    }
  }

  // Every shown control must lie on the screen and be free at its centre. At the start
  // (`covered` given), a control under a panel that some press there takes away is reached by
  // closing the panel first; the others are reported once the presses have run. `before`: what
  // was shown at the start, for a state a press led to. There a control the press brought up
  // must be free; a panel the press opened may cover the controls that were there before it
  // (a reading panel over the main panel on a narrow screen), which is what opening it is
  // for, and those were judged at the start. A control a press brought up behind a modal card
  // is reached once the card closes.
  void inspect(const Scene& s, const Shape& shape, const std::string& state,
               const std::set<std::string>* before, std::vector<Covered>* covered) {
    engine::World& world = driver_->world();
    const float ratio = static_cast<float>(shape.ratio);
    const float w = static_cast<float>(shape.width) * ratio;
    const float h = static_cast<float>(shape.height) * ratio;
    const engine::ScreenShape portrait = engine::screenShape(world);
    if (shape.phone()) {
      phone(s, shape, state);
      overlaps(s, shape, state, before);
      panelOverlaps(s, shape, state);
    }
    for (engine::Object* o : engine::interfaceObjects(world)) {
      const engine::Widget& widget = *o->widget;
      if (!o->button || !o->shown() || widget.opacity < 0.5f) continue;
      const engine::Rect r = widget.rect;
      if (r.empty()) {
        report(s, *o, shape, "room", state + ": has no room " + rectText(r));
        continue;
      }
      // A control in a scroll view may lie below or above the view's window: the reader
      // scrolls to it. Across, and the view itself, it must fit.
      const engine::Object* view = scrollViewOf(*o, portrait);
      // A target over a model follows its body, which may stand partly off the screen: what
      // shows of it is pressed, so its centre is what must be on the screen.
      const glm::vec2 middle(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
      const engine::Rect tall = view                ? view->widget->rect
                                : widget.overModels ? engine::Rect{middle.x, middle.y, 0.0f, 0.0f}
                                                    : r;
      // On a phone a body of a model view stands whole across the screen: a narrow screen that
      // cut the outer ones in half was a view framed for a wider one.
      const engine::Rect across = widget.overModels && !shape.phone() ? tall : r;
      if (across.x < -kSlop || across.right() > w + kSlop || tall.y < -kSlop ||
          tall.top() > h + kSlop) {
        report(s, *o, shape, "off",
               state + ": leaves the screen " + rectText(r) + " of " + rectText({0, 0, w, h}));
        continue;
      }
      const engine::Object* cover = coverOf(world, *o);
      if (!cover) {
        // What was there before a press was judged where it first showed.
        const bool judged = before && before->count(o->path());
        if (shape.phone() && !judged && (!view || within(view->widget->clip, r)))
          touchArea(s, *o, shape, state);
        continue;
      }
      const std::string what = std::string("at ") + shape.name + " " + state + ": is under " +
                               cover->path() + " at its centre";
      if (covered) {
        covered->push_back({o->path(), cover->path(), what});
      } else if (!before->count(o->path()) && !inModal(world, *cover)) {
        report(s, *o, shape, "under", state + ": is under " + cover->path() + " at its centre");
      }
    }
  }

  static bool within(const engine::Rect& outer, const engine::Rect& r) {
    return r.x >= outer.x - kSlop && r.right() <= outer.right() + kSlop && r.y >= outer.y - kSlop &&
           r.top() <= outer.top() + kSlop;
  }

  // On a phone: every shown text large enough to read, and what a panel holds inside it (across
  // only, in a scroll view, whose content runs on below its window).
  void phone(const Scene& s, const Shape& shape, const std::string& state) {
    engine::World& world = driver_->world();
    const engine::ScreenShape screen = engine::screenShape(world);
    const float ratio = world.pixelRatio();
    for (engine::Object* o : engine::interfaceObjects(world)) {
      const engine::Widget& widget = *o->widget;
      if (!o->shown() || widget.opacity < 0.5f || widget.clip.empty()) continue;
      if (o->label && !o->label->text.empty()) {
        const float size = widget.textSize * widget.scale / ratio;
        const float least = secondary(widget.style) ? kSecondaryDp : kBodyDp;
        if (size < least - 0.01f) {
          report(s, *o, shape, "text", state + ": text at " + dp(size) + ", under " + dp(least));
        }
      }
      bool scrolls = false;
      const engine::Object* panel = panelOf(*o, screen, scrolls);
      if (!panel || panel->widget->rect.empty()) continue;
      const engine::Rect p = panel->widget->rect, r = widget.rect;
      const bool across = r.x >= p.x - kSlop && r.right() <= p.right() + kSlop;
      const bool down = scrolls || (r.y >= p.y - kSlop && r.top() <= p.top() + kSlop);
      if (!across || !down) {
        report(s, *o, shape, "outside",
               state + ": " + rectText(r) + " lies outside its panel " + panel->path() + " " +
                   rectText(p));
      }
    }
  }

  // On a phone two controls of one layer (on one modal card, or on none) never draw over each
  // other where they show.
  void overlaps(const Scene& s, const Shape& shape, const std::string& state,
                const std::set<std::string>* before) {
    const engine::World& world = driver_->world();
    std::vector<const engine::Object*> shown;
    // A target over a model draws nothing: whether its body can be pressed is judged at its
    // centre and over its touch area.
    for (const engine::Object* o : engine::interfaceObjects(world)) {
      if (o->button && o->shown() && o->widget->opacity >= 0.5f && !o->widget->clip.empty() &&
          !o->widget->overModels)
        shown.push_back(o);
    }
    const auto related = [](const engine::Object* a, const engine::Object* b) {
      for (const engine::Object* x = b->parent(); x; x = x->parent()) {
        if (x == a) return true;
      }
      return false;
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const engine::Object* a = shown[i];
        const engine::Object* b = shown[j];
        if (related(a, b) || related(b, a) || modalOf(*a) != modalOf(*b)) continue;
        // What was there before a press was judged where it first showed.
        if (before && before->count(a->path()) && before->count(b->path())) continue;
        const engine::Rect both = a->widget->clip.intersect(b->widget->clip);
        if (both.w <= kSlop || both.h <= kSlop) continue;
        report(s, *b, shape, "overlap", state + ": draws over " + a->path() + " " + rectText(both));
      }
    }
  }

  // On a phone two glass panels shown together share the screen: through the glass of the one
  // in front the other's text would show, and the front one's edge would cut it.
  void panelOverlaps(const Scene& s, const Shape& shape, const std::string& state) {
    const engine::World& world = driver_->world();
    const engine::ScreenShape screen = engine::screenShape(world);
    std::vector<const engine::Object*> panels;
    for (const engine::Object* o : engine::interfaceObjects(world)) {
      const engine::Widget& w = *o->widget;
      bool scrolls = false;
      if (o->shown() && w.opacity >= 0.5f && !w.clip.empty() &&
          (w.style == engine::Style::Panel || w.style == engine::Style::Sheet) &&
          !panelOf(*o, screen, scrolls))
        panels.push_back(o);
    }
    for (std::size_t i = 0; i < panels.size(); ++i) {
      for (std::size_t j = i + 1; j < panels.size(); ++j) {
        const engine::Object* a = panels[i];
        const engine::Object* b = panels[j];
        if (modalOf(*a) != modalOf(*b)) continue;
        const engine::Rect both = a->widget->clip.intersect(b->widget->clip);
        if (both.w <= kSlop || both.h <= kSlop) continue;
        report(s, *b, shape, "overlap",
               state + ": lies over the panel " + a->path() + " " + rectText(both));
      }
    }
  }

  // A control's touch area: the square of kTouchDp around its middle (moved onto the screen and
  // into its scroll view's window) must all land on it.
  void touchArea(const Scene& s, const engine::Object& o, const Shape& shape,
                 const std::string& state) {
    const engine::World& world = driver_->world();
    const engine::Widget& widget = o.widget.value();
    const float side = engine::kTouchDp * widget.scale;
    const engine::Rect r = widget.rect;
    const engine::Rect room = widget.hit;
    const float x =
        std::clamp(r.x + (r.w - side) * 0.5f, room.x, std::max(room.x, room.right() - side));
    const float y =
        std::clamp(r.y + (r.h - side) * 0.5f, room.y, std::max(room.y, room.top() - side));
    float across = 0.0f, down = 0.0f;  // how much of the square is the control's, dp
    constexpr int kSteps = 8;
    // Bodies drawn close together cannot each have a clear finger's square: a press goes to
    // the body whose centre is nearest, so a target over a model owns the points of its square
    // nearer its centre than any other shown target's.
    const std::vector<glm::vec2> bodies =
        widget.overModels ? otherBodies(o) : std::vector<glm::vec2>{};
    const glm::vec2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    const glm::vec2 screen = world.screenSize();
    const auto theirs = [&](glm::vec2 at) {
      // Past the screen's edge, where its body runs off it, there is nothing to press.
      if (at.x < 0.0f || at.y < 0.0f || at.x > screen.x || at.y > screen.y) return true;
      const glm::vec2 d = at - centre;
      for (const glm::vec2 b : bodies) {
        const glm::vec2 e = at - b;
        if (e.x * e.x + e.y * e.y < d.x * d.x + d.y * d.y) return true;
      }
      return false;
    };
    int missed = 0;
    for (int i = 0; i <= kSteps; ++i) {
      for (int j = 0; j <= kSteps; ++j) {
        const glm::vec2 at(x + 0.5f + (side - 1.0f) * static_cast<float>(i) / kSteps,
                           y + 0.5f + (side - 1.0f) * static_cast<float>(j) / kSteps);
        if (theirs(at)) continue;
        if (engine::interfaceHit(world, at) != &o) ++missed;
      }
    }
    if (!missed) return;
    across = std::min(side, room.w) / widget.scale;
    down = std::min(side, room.h) / widget.scale;
    report(s, o, shape, "touch",
           state + ": touch area under " + dp(engine::kTouchDp) + " square (" + dp(across) + " x " +
               dp(down) + " of room, " + std::to_string(missed) + " of " +
               std::to_string((kSteps + 1) * (kSteps + 1)) + " points reach something else)");
  }

  // The centres of the other shown targets over the models, pixels.
  std::vector<glm::vec2> otherBodies(const engine::Object& o) const {
    std::vector<glm::vec2> centres;
    for (const engine::Object* b : engine::interfaceObjects(driver_->world())) {
      if (b == &o || !b->button || !b->shown() || !b->widget->overModels) continue;
      const engine::Rect r = b->widget->rect;
      centres.emplace_back(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    }
    return centres;
  }

  Findings& out_;
  std::ostringstream sink_;
  std::unique_ptr<drive::Driver> driver_;
  std::set<std::string> seen_;
};

}  // namespace

void checkLayout(const Content& content, Findings& out) {
  LayoutCheck check(content, out);
  for (const Scene& s : content.scenes) check.scene(s);
}

}  // namespace orrery::check
