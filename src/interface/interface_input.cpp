#include "interface/interface_input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/layout.hpp"
#include "engine/object.hpp"
#include "engine/world.hpp"

namespace interface {

namespace {

// A press that travels further than this is a drag, not a tap.
constexpr float kTapSlop = 12.0f;

engine::Ref<engine::Object> refTo(engine::Object* o) {
  return o ? engine::Ref<engine::Object>(o->shared_from_this()) : engine::Ref<engine::Object>();
}

engine::ScreenShape portraitScreen(const engine::World& world) {
  return engine::screenShape(world);
}

// The scroll view a control scrolls with, if any.
engine::Object* scrollViewOf(const engine::Object& o, engine::ScreenShape portrait) {
  for (engine::Object* a = o.parent(); a; a = a->parent()) {
    if (a->widget && a->widget->placement(portrait).scroll) return a;
  }
  return nullptr;
}

bool within(const engine::Object* inner, const engine::Object& outer) {
  for (; inner; inner = inner->parent()) {
    if (inner == &outer) return true;
  }
  return false;
}

glm::vec2 centreOf(const engine::Rect& r) {
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// A scroll view the reader can reach: what a press in the middle of its window lands on is the
// view, something in it, or the panel that holds it, not a panel or modal card in front.
bool viewReachable(const engine::World& world, const engine::Object& view) {
  const engine::Rect& window = view.widget->clip;
  if (window.empty() || view.widget->opacity < 0.05f) return false;
  const engine::Object* hit = engine::interfaceHit(world, centreOf(window));
  return hit && (within(hit, view) || within(&view, *hit));
}

// The controls a reader can reach now, in reading order (the layout's drawing order): the
// controls nothing covers (only those of a modal card and what lies in front of it while one
// shows), and those scrolled out of a reachable view's window, which focusing brings back.
std::vector<engine::Object*> reachable(const engine::World& world) {
  std::vector<engine::Object*> out;
  const glm::vec2 screen = world.screenSize();
  const engine::ScreenShape portrait = portraitScreen(world);
  for (engine::Object* o : engine::interfaceObjects(world)) {
    const engine::Widget& w = *o->widget;
    if (!o->button || w.opacity < 0.05f) continue;
    const glm::vec2 c = centreOf(w.rect);
    if (const engine::Object* view = scrollViewOf(*o, portrait);
        view && !view->widget->clip.contains(c)) {
      if (viewReachable(world, *view)) out.push_back(o);
      continue;
    }
    if (w.clip.empty()) continue;
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;
    // Only what a press at its centre would reach: nothing covers it.
    if (engine::interfaceHit(world, c) != o) continue;
    out.push_back(o);
  }
  return out;
}

// Scrolls the view a control lies in until the whole control shows in its window (its top,
// when it is taller than the window).
void scrollIntoView(const engine::Object& o, engine::ScreenShape portrait) {
  engine::Object* view = scrollViewOf(o, portrait);
  if (!view) return;
  const engine::Rect& window = view->widget->clip;
  const engine::Rect& r = o.widget->rect;
  const float margin = std::min(8.0f * view->widget->scale, window.h * 0.1f);
  // Positive: the content moves up, bringing a control below the window into it.
  if (r.top() > window.top() || r.h > window.h) {
    engine::scrollBy(*view, window.top() - r.top() - margin);
  } else if (r.y < window.y) {
    engine::scrollBy(*view, window.y - r.y + margin);
  }
}

// The close control of a modal card, while it shows: its control drawn as the close cross.
engine::Object* closeControlOf(const engine::World& world, const engine::Object& modal) {
  for (engine::Object* o : reachable(world)) {
    if (within(o, modal) && o->image && o->image->picture == "icon-close") return o;
  }
  return nullptr;
}

}  // namespace

void InterfaceInput::pointerDown(engine::World& world, glm::vec2 at) {
  pointer_ = last_ = downAt_ = at;
  held_ = true;
  moved_ = 0.0f;
  scrolling_ = false;
  focused_.reset();  // a pointer takes over from the keyboard
  engine::Object* hit = engine::interfaceHit(world, at);
  pressed_ = refTo(hit && hit->button ? hit : nullptr);
  scrollView_ = refTo(engine::scrollViewAt(world, at));
  // A control over a model leaves the press to the model: a drag from it turns the model as
  // before, and only a release where it began presses the control.
  modelPress_ = hit == nullptr || (hit->button && hit->widget->overModels);
  beganThisFrame_ = modelPress_;
  // A press beside a card that closes so, on what it dims.
  besideCard_ =
      refTo(hit && !hit->button && hit->widget->outsideCloses && !hit->widget->rect.contains(at)
                ? hit
                : nullptr);
}

void InterfaceInput::pointerMove(engine::World& world, glm::vec2 at) {
  delta_ += at - pointer_;
  pointer_ = at;
  if (held_) moved_ = std::max(moved_, glm::distance(at, downAt_));
  if (held_ && !modelPress_) {
    if (engine::Object* view = scrollView_.get(); view && moved_ > kTapSlop) {
      scrolling_ = true;
      engine::scrollBy(*view, at.y - last_.y);
    }
    last_ = at;
    return;
  }
  engine::Object* hit = held_ ? nullptr : engine::interfaceHit(world, at);
  hovered_ = refTo(hit && hit->button ? hit : nullptr);
}

void InterfaceInput::pointerUp(engine::World& world, glm::vec2 at) {
  pointer_ = at;
  // A release far from where the press began is a slide, moves between them or not.
  if (held_) moved_ = std::max(moved_, glm::distance(at, downAt_));
  if (engine::Object* c = pressed_.get(); c && !scrolling_ && moved_ <= kTapSlop) {
    if (engine::interfaceHit(world, at) == c) toPress_.push_back(pressed_);
  }
  if (engine::Object* card = besideCard_.get(); card && moved_ <= kTapSlop &&
                                                engine::frontModal(world) == card &&
                                                !card->widget->rect.contains(at)) {
    if (engine::Object* close = closeControlOf(world, *card)) toPress_.push_back(refTo(close));
  }
  besideCard_.reset();
  held_ = false;
  modelPress_ = false;
  pressed_.reset();
  scrollView_.reset();
  scrolling_ = false;
}

void InterfaceInput::wheel(engine::World& world, glm::vec2 at, float lines) {
  if (!std::isfinite(lines)) return;
  if (engine::Object* view = engine::scrollViewAt(world, at)) {
    engine::scrollBy(*view, -lines * 48.0f * view->widget->scale);
    rehover_ = 2;
    return;
  }
  if (engine::interfaceHit(world, at)) return;
  pinch(world, at, std::pow(1.1f, lines));
}

void InterfaceInput::pinch(engine::World&, glm::vec2 at, float factor) {
  if (!std::isfinite(factor) || factor <= 0.0f) return;
  // Two fingers around the pointer: the first stays put, the second moves, so the pointer axes
  // (which the first finger drives) do not turn the model under it. They lie far apart (off the
  // screen: only their distance counts), so that a pinch made for a short frame, whose finger
  // travels far, does not bring them together.
  constexpr float kSpan = 2000.0f;
  engine::Touch a{0, engine::Touch::Phase::Began, at - glm::vec2(kSpan, 0.0f), glm::vec2(0.0f)};
  engine::Touch b{1, engine::Touch::Phase::Began, at + glm::vec2(kSpan, 0.0f), glm::vec2(0.0f)};
  pinch_ = {a, b};
  a.phase = engine::Touch::Phase::Stationary;
  b.phase = engine::Touch::Phase::Moved;
  const float d = 2.0f * kSpan * factor - 2.0f * kSpan;
  b.position += glm::vec2(d, 0.0f);
  b.delta = glm::vec2(d, 0.0f);
  pinch_.push_back(a);
  pinch_.push_back(b);
  pinchFrames_ = 2;
}

void InterfaceInput::key(engine::World& world, Key k, bool shift) {
  switch (k) {
    case Key::Back:
      // A modal that keeps the back key to itself: it closes it once its close control shows,
      // and the screen behind never sees it.
      if (const engine::Object* modal = engine::frontModal(world);
          modal && modal->widget->backCloses) {
        if (engine::Object* c = closeControlOf(world, *modal)) toPress_.push_back(refTo(c));
        return;
      }
      back_ = true;
      return;
    case Key::Tab: {
      const auto controls = reachable(world);
      if (controls.empty()) {
        focused_.reset();
        return;
      }
      auto it = std::find(controls.begin(), controls.end(), focused_.get());
      std::ptrdiff_t i = it == controls.end() ? (shift ? 0 : -1) : it - controls.begin();
      const auto n = static_cast<std::ptrdiff_t>(controls.size());
      i = shift ? (i - 1 + n) % n : (i + 1) % n;
      engine::Object* next = controls[static_cast<std::size_t>(i)];
      scrollIntoView(*next, portraitScreen(world));
      focused_ = refTo(next);
      return;
    }
    case Key::Enter:
    case Key::Space:
      // Not a control a modal card has come over since it took the focus.
      if (engine::Object* f = focusedObject(world)) {
        const auto controls = reachable(world);
        if (std::find(controls.begin(), controls.end(), f) != controls.end()) {
          toPress_.push_back(refTo(f));
        }
      }
      return;
    default:
      break;
  }
  // Keys that scroll the text under the pointer, or the only one on screen.
  engine::Object* view = engine::scrollViewAt(world, pointer_);
  if (!view) {
    // Only in front of a modal card, while one shows.
    const engine::Object* modal = engine::frontModal(world);
    bool reached = modal == nullptr;
    for (engine::Object* o : engine::interfaceObjects(world)) {
      reached = reached || o == modal;
      if (reached && o->widget->scrollRoom > 0.0f) view = o;
    }
  }
  if (!view) return;
  const float page = view->widget->rect.h * 0.85f;
  const float line = 48.0f * view->widget->scale;
  float by = 0.0f;
  if (k == Key::Down) by = line;
  if (k == Key::Up) by = -line;
  if (k == Key::PageDown) by = page;
  if (k == Key::PageUp) by = -page;
  if (k == Key::Home) by = -1e7f;
  if (k == Key::End) by = 1e7f;
  engine::scrollBy(*view, by);
}

engine::Object* InterfaceInput::focusedObject(engine::World& world) const {
  engine::Object* f = focused_.get();
  if (!f || !f->shown() || !f->widget || !f->widget->laidOut) return nullptr;
  (void)world;
  return f;
}

void InterfaceInput::fill(engine::World& world, std::vector<engine::Touch>& touches,
                          float frameTime) {
  engine::Input& in = world.input();
  if (back_) {
    in.backDown = true;
    in.backHeld = true;
  } else {
    in.backHeld = false;
  }
  back_ = false;
  touches = std::move(touches_);
  touches_.clear();
  if (pinchFrames_ > 0) {
    // One frame of fingers down, one of the second finger moving.
    const std::size_t from = pinchFrames_ == 2 ? 0 : 2;
    touches.assign(pinch_.begin() + static_cast<std::ptrdiff_t>(from),
                   pinch_.begin() + static_cast<std::ptrdiff_t>(from + 2));
    --pinchFrames_;
    if (pinchFrames_ == 0 && frameTime > 0.0f) {
      engine::Touch& moving = touches[1];
      float k = kPinchFrameTime / frameTime;
      // Fingers brought together stop short of each other (frames under 1 ms would cross them).
      const float gap = moving.position.x - moving.delta.x - touches[0].position.x;
      if (moving.delta.x < 0.0f) k = std::min(k, 0.9f * gap / -moving.delta.x);
      const glm::vec2 travel = moving.delta * (k - 1.0f);
      moving.position += travel;
      moving.delta += travel;
    }
    // The host holds the pointer for these frames, so the fingers do not press a model.
    in.pointerHeld = true;
    in.pointerDown = false;
    in.pressFromTouch = false;
    in.mouseX = in.mouseY = 0.0f;
    return;
  }
  // A modal card that came over the focused control takes the ring off it.
  if (focused_.get() && engine::frontModal(world)) {
    const auto controls = reachable(world);
    if (std::find(controls.begin(), controls.end(), focused_.get()) == controls.end()) {
      focused_.reset();
    }
  }
  // What lies under a still pointer changes when the wheel scrolls: the hover follows, once the
  // layout has moved the rows.
  if (rehover_ > 0) {
    --rehover_;
    if (!held_) {
      engine::Object* hit = engine::interfaceHit(world, pointer_);
      hovered_ = refTo(hit && hit->button ? hit : nullptr);
    }
  }
  const bool touchDriven = !touches.empty() && !held_;
  if (touchDriven) return;  // the first touch drives the pointer (Input::pointerFromFirstTouch)
  in.pointer = pointer_;
  in.pointerDown = beganThisFrame_;
  in.pointerHeld = held_ && modelPress_;
  in.pressFromTouch = false;
  in.mouseX = modelPress_ && held_ ? delta_.x * in.axisPerPixel : 0.0f;
  in.mouseY = modelPress_ && held_ ? delta_.y * in.axisPerPixel : 0.0f;
  beganThisFrame_ = false;
  delta_ = glm::vec2(0.0f);
}

void InterfaceInput::pressControls(engine::World& world) {
  auto presses = std::move(toPress_);
  toPress_.clear();
  for (const auto& r : presses) {
    if (engine::Object* c = r.get()) world.press(*c);
  }
}

void InterfaceInput::sceneChanged() {
  pressed_.reset();
  besideCard_.reset();
  hovered_.reset();
  focused_.reset();
  scrollView_.reset();
  toPress_.clear();
  held_ = false;
  modelPress_ = false;
}

InterfacePass::State InterfaceInput::state() const {
  InterfacePass::State s;
  s.hovered = hovered_.get();
  s.pressed = pressed_.get();
  s.focused = focused_.get();
  return s;
}

}  // namespace interface
