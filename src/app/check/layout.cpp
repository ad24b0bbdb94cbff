// Every shown control can be pressed at either screen shape: on the screen, and not under
// another widget that takes the press. Each scene is laid out at 1280x720 and 720x1280 as the
// driver lays it out, in the state it starts in and in the state each control shown there leads
// to when pressed once; a second later, when the panels have finished sliding in; and with a
// house card showing over it.
#include <set>
#include <sstream>

#include "app/check/findings.hpp"
#include "app/drive/driver.hpp"
#include "engine/binding.hpp"
#include "engine/layout.hpp"
#include "engine/object.hpp"
#include "platform/common/house_ads.hpp"

namespace orrery::check {

namespace {

struct Shape {
  int width, height;
  const char* name;
};
constexpr Shape kShapes[] = {{1280, 720, "1280x720"}, {720, 1280, "720x1280"}};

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
const engine::Object* scrollViewOf(const engine::Object& o, bool portrait) {
  for (const engine::Object* a = o.parent(); a; a = a->parent()) {
    if (a->widget && a->widget->placement(portrait).scroll) return a;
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
    return run("screen " + std::to_string(shape.width) + " " + std::to_string(shape.height)) &&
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
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    const bool portrait = shape.height > shape.width;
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
      const engine::Rect tall = view ? view->widget->rect : r;
      if (r.x < -kSlop || r.right() > w + kSlop || tall.y < -kSlop || tall.top() > h + kSlop) {
        report(s, *o, shape, "off",
               state + ": leaves the screen " + rectText(r) + " of " + rectText({0, 0, w, h}));
        continue;
      }
      const engine::Object* cover = coverOf(world, *o);
      if (!cover) continue;
      const std::string what = std::string("at ") + shape.name + " " + state + ": is under " +
                               cover->path() + " at its centre";
      if (covered) {
        covered->push_back({o->path(), cover->path(), what});
      } else if (!before->count(o->path()) && !engine::isModal(*cover->widget)) {
        report(s, *o, shape, "under", state + ": is under " + cover->path() + " at its centre");
      }
    }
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
