#include "platform/web/web_host.hpp"

#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/window/png.hpp"
#include "engine/world.hpp"
#include "interface/screen_digest.hpp"
#include "platform/desktop/desktop_bridge.hpp"
#include "platform/web/browser.hpp"

namespace platform {

namespace {

// Browsers report wheels in pixels, lines or pages; the interface counts lines, as a desktop's
// wheel notch is one. A page is a screenful of lines.
constexpr double kPixelsPerLine = 100.0;
constexpr double kLinesPerPage = 10.0;
// WebGL's drawing buffers stay within this size on every device.
constexpr double kMaxDrawable = 4096.0;

using Key = interface::InterfaceInput::Key;

// The keys the desktop maps, by the browser's names for them.
bool keyNamed(const char* name, Key& key) {
  static const struct {
    const char* name;
    Key key;
  } kKeys[] = {
      {"Escape", Key::Back},    {"BrowserBack", Key::Back}, {"Tab", Key::Tab},
      {"Enter", Key::Enter},    {" ", Key::Space},          {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down}, {"PageUp", Key::PageUp},    {"PageDown", Key::PageDown},
      {"Home", Key::Home},      {"End", Key::End},
  };
  for (const auto& k : kKeys) {
    if (std::strcmp(name, k.name) == 0) {
      key = k.key;
      return true;
    }
  }
  return false;
}

}  // namespace

WebHost::WebHost(Options options) : options_(std::move(options)) {}

WebHost::~WebHost() {
  pass_.reset();
  renderer_.reset();
  if (gl_ > 0) emscripten_webgl_destroy_context(gl_);
}

bool WebHost::open(std::string& error) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.antialias = EM_TRUE;
  a.depth = EM_TRUE;
  a.stencil = EM_FALSE;
  a.alpha = EM_FALSE;
  a.premultipliedAlpha = EM_TRUE;
  a.preserveDrawingBuffer = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  gl_ = emscripten_webgl_create_context(options_.canvas.c_str(), &a);
  if (gl_ <= 0) {
    error = "this browser offers no WebGL 2 on this device";
    return false;
  }
  emscripten_webgl_make_context_current(gl_);

  std::string fontError;
  fonts_ = interface::loadFonts(options_.assets.string(), fontError);
  if (!fonts_.set.regular) {
    error = fontError;
    return false;
  }
  measure_ = std::make_unique<interface::FontMeasure>(fonts_.set);
  render::Options ro;
  ro.assets = options_.assets;
  ro.content = options_.content;
  ro.gles = true;
  renderer_ = std::make_unique<render::Renderer>(ro);
  if (!renderer_->init(fonts_.set, error)) return false;
  pass_ = std::make_unique<interface::InterfacePass>(*renderer_, fonts_.set, options_.content);

  audio_ = std::make_unique<WebAudio>(options_.assets / "music");
  settings_ = std::make_unique<LocalSettings>();
  application_ = std::make_unique<WebApplication>(options_.packageId);
  bridge_ = std::make_unique<WebBridge>();
  auto cards = houseCards();
  loadCardTexts(cards, (options_.content / "cards").string());
  ads_ = std::make_unique<HouseAds>(
      std::move(cards), [this] { return clock_; }, orrery_page_ads() != 0);
  auto scene = [this] {
    if (!driver_) return ReaderAt{};
    return ReaderAt{driver_->world().sceneName(), driver_->world().pendingLoad()};
  };
  primary_ = std::make_unique<HousePrimary>(*ads_, scene);
  secondary_ = std::make_unique<HouseSecondary>(*ads_, scene);

  listen();
  orrery_history_init();
  return true;
}

void WebHost::attach(drive::Driver& driver) {
  driver_ = &driver;
  driver.setMeasure(measure_.get());
  driver.setHost(this);
}

void WebHost::listen() {
  const char* canvas = options_.canvas.c_str();
  // Presses begin on the canvas; moves and releases are followed over the whole window, so a
  // drag that leaves the canvas still ends.
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebHost::onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                    &WebHost::onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebHost::onMouse);
  emscripten_set_wheel_callback(canvas, this, EM_TRUE, &WebHost::onWheel);
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebHost::onTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebHost::onTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebHost::onTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebHost::onTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebHost::onKey);
  emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE, &WebHost::onContextLost);
}

// CSS pixels from the canvas's top-left corner (it lies at the page's) to drawable pixels from
// its bottom-left corner.
glm::vec2 WebHost::at(double cssX, double cssY) const {
  const double sx = static_cast<double>(drawable_.x) / css_.x;
  const double sy = static_cast<double>(drawable_.y) / css_.y;
  return {static_cast<float>(cssX * sx), static_cast<float>(drawable_.y - cssY * sy)};
}

EM_BOOL WebHost::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& h = *static_cast<WebHost*>(self);
  Event ev{};
  ev.at = h.at(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    ev.kind = Event::Kind::Move;
  } else {
    if (e->button != 0) return EM_FALSE;
    ev.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Event::Kind::Down : Event::Kind::Up;
  }
  h.push(ev);
  // A press on the canvas selects nothing on the page.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebHost::onWheel(int, const EmscriptenWheelEvent* e, void* self) {
  auto& h = *static_cast<WebHost*>(self);
  double lines = e->deltaY;
  if (e->deltaMode == DOM_DELTA_PIXEL) lines /= kPixelsPerLine;
  if (e->deltaMode == DOM_DELTA_PAGE) lines *= kLinesPerPage;
  Event ev{};
  ev.at = h.at(static_cast<double>(e->mouse.clientX), static_cast<double>(e->mouse.clientY));
  if (e->mouse.ctrlKey) {
    // A trackpad pinch reaches a page as a wheel with the control key: fingers apart, up.
    ev.kind = Event::Kind::Pinch;
    ev.amount = static_cast<float>(std::exp(-lines * 0.25));
  } else {
    // The page's wheel grows toward the reader; the interface's away from the reader.
    ev.kind = Event::Kind::Wheel;
    ev.amount = static_cast<float>(-lines);
  }
  if (ev.amount != 0.0f) h.push(ev);
  return EM_TRUE;  // the page itself neither scrolls nor zooms
}

EM_BOOL WebHost::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& h = *static_cast<WebHost*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& p = e->touches[i];
    if (!p.isChanged) continue;
    engine::Touch t;
    t.id = static_cast<int>(p.identifier);
    t.position = h.at(static_cast<double>(p.clientX), static_cast<double>(p.clientY));
    const auto last = h.touchAt_.find(t.id);
    t.delta = last == h.touchAt_.end() ? glm::vec2(0.0f) : t.position - last->second;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      t.phase = engine::Touch::Phase::Began;
      t.delta = glm::vec2(0.0f);
    } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      t.phase = engine::Touch::Phase::Moved;
    } else {
      t.phase = engine::Touch::Phase::Ended;
    }
    if (t.phase == engine::Touch::Phase::Ended) {
      h.touchAt_.erase(t.id);
    } else {
      h.touchAt_[t.id] = t.position;
    }
    Event ev{};
    ev.kind = Event::Kind::Touch;
    ev.touch = t;
    h.push(ev);
  }
  // No mouse events are made up from the touches, and the page does not scroll under them.
  return EM_TRUE;
}

EM_BOOL WebHost::onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
  auto& h = *static_cast<WebHost*>(self);
  // The browser's own shortcuts stay the browser's.
  if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
  Key key;
  if (!keyNamed(e->key, key)) return EM_FALSE;
  if (key == Key::Back && e->repeat) return EM_TRUE;
  Event ev{};
  ev.kind = Event::Kind::Key;
  ev.key = key;
  ev.shift = e->shiftKey != 0;
  h.push(ev);
  return EM_TRUE;  // Tab stays in the app, Space and the arrows do not scroll the page
}

EM_BOOL WebHost::onContextLost(int, const void*, void* self) {
  auto& h = *static_cast<WebHost*>(self);
  h.lost_ = true;
  orrery_page_fail("The graphics context was lost. Reload the page to start again.");
  return EM_TRUE;
}

void WebHost::back() {
  Event ev{};
  ev.kind = Event::Kind::Key;
  ev.key = Key::Back;
  push(ev);
}

void WebHost::copied() {
  notice_ = kCopiedNotice;
  noticeUntil_ = clock_ + 2.5;
  if (wake_) wake_();
}

void WebHost::push(const Event& e) {
  events_.push_back(e);
  if (wake_) wake_();
}

bool WebHost::moving() const {
  if (lost_) return false;
  if (!events_.empty() || quietFrames_ < interface::kQuietFramesBeforeRest) return true;
  return interface::awaitsTheClock(clock_ < noticeUntil_, *ads_);
}

std::uint64_t WebHost::digest(const engine::World& world) const {
  return interface::screenDigest(world, input_, clock_ < noticeUntil_, *ads_, *renderer_,
                                 drawable_);
}

void WebHost::fitCanvas(drive::Driver& driver) {
  double w = 0.0, h = 0.0;
  emscripten_get_element_css_size(options_.canvas.c_str(), &w, &h);
  css_ = {std::max(1.0, w), std::max(1.0, h)};
  const double ratio = std::max(0.5, emscripten_get_device_pixel_ratio());
  const double fit =
      std::min({1.0, kMaxDrawable / (css_.x * ratio), kMaxDrawable / (css_.y * ratio)});
  const glm::ivec2 want(static_cast<int>(std::lround(css_.x * ratio * fit)),
                        static_cast<int>(std::lround(css_.y * ratio * fit)));
  if (want != drawable_) {
    emscripten_set_canvas_element_size(options_.canvas.c_str(), want.x, want.y);
    drawable_ = want;
  }
  driver.screenWidth = drawable_.x;
  driver.screenHeight = drawable_.y;
}

// ---- drive::Host ----

void WebHost::configure(engine::Platform& p) {
  p.audio = audio_.get();
  p.settings = settings_.get();
  p.app = application_.get();
  p.java = bridge_.get();
  p.adPrimary = primary_.get();
  p.adSecondary = secondary_.get();
  audio_->setVolume(1.0f);
}

void WebHost::sceneReady(engine::World& world) {
  renderer_->prepare(world);
  pass_->sceneChanged();
  input_.sceneChanged();
}

void WebHost::present(engine::World& world) {
  clock_ += world.deltaTime();
  inputs_ += static_cast<int>(events_.size());
  pump(world);
  if (lost_) return;
  // A frame that would draw what the last one showed is not drawn: the canvas keeps showing it.
  const std::uint64_t shows = digest(world);
  const bool changed = scripted_ || !drew_ || shows != drawn_;
  quietFrames_ = changed || inputs_ > 0 ? 0 : quietFrames_ + 1;
  inputs_ = 0;
  if (!changed) return;
  drawn_ = shows;
  drew_ = true;
  renderer_->beginFrame(drawable_.x, drawable_.y);
  renderer_->drawScene(world);
  interface::InterfacePass::State state = input_.state();
  if (clock_ < noticeUntil_) {
    state.notice = notice_;
    state.noticeOpacity = std::min(1.0f, static_cast<float>(noticeUntil_ - clock_) * 2.0f);
  }
  pass_->draw(world, state);
  pass_->drawBanner(*ads_, world);
  input_.setCard(ads_.get(), pass_->drawCard(*ads_, world, state));
  renderer_->endFrame();
  // The browser shows the drawing buffer when this frame's callback returns.
}

bool WebHost::screenshot(const std::string& path, std::string& error) {
  int w = 0, h = 0;
  const auto pixels = renderer_->readPixels(w, h);
  if (!app::writePng(path, pixels, w, h, error)) return false;
  shots_.push_back(path);
  return true;
}

glm::ivec2 WebHost::screenSize() const {
  return {std::max(1, drawable_.x), std::max(1, drawable_.y)};
}

bool WebHost::contactSheet(const std::string& path, std::string& error) {
  return app::writeContactSheet(path, shots_, 4, 480, error);
}

// The page's events since the last frame, into the interface's input, as the desktop window
// takes in its own.
void WebHost::pump(engine::World& world) {
  std::vector<engine::Touch> touches;
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::Kind::Down:
        input_.pointerDown(world, e.at);
        break;
      case Event::Kind::Move:
        input_.pointerMove(world, e.at);
        break;
      case Event::Kind::Up:
        input_.pointerUp(world, e.at);
        break;
      case Event::Kind::Wheel:
        input_.wheel(world, e.at, e.amount);
        break;
      case Event::Kind::Pinch:
        input_.pinch(world, e.at, e.amount);
        break;
      case Event::Kind::Key:
        input_.key(world, e.key, e.shift);
        break;
      case Event::Kind::Touch:
        fingers(world, e.touch, touches);
        break;
    }
  }
  if (!touches.empty()) input_.touches(std::move(touches));
}

// Touch screen fingers: the touches of the frame, ordered by id with the first finger first,
// and the first finger also as the interface's pointer, so a tap presses a control.
void WebHost::fingers(engine::World& world, engine::Touch t, std::vector<engine::Touch>& touches) {
  if (t.phase == engine::Touch::Phase::Began && firstFinger_ < 0) firstFinger_ = t.id;
  if (t.id == firstFinger_) {
    if (t.phase == engine::Touch::Phase::Began) input_.pointerDown(world, t.position);
    if (t.phase == engine::Touch::Phase::Moved) input_.pointerMove(world, t.position);
    if (t.phase == engine::Touch::Phase::Ended) {
      input_.pointerUp(world, t.position);
      firstFinger_ = -1;
    }
  }
  for (auto& k : touches) {
    if (k.id == t.id) {
      k.position = t.position;
      k.delta += t.delta;
      if (t.phase != engine::Touch::Phase::Moved) k.phase = t.phase;
      return;
    }
  }
  touches.push_back(t);
  std::stable_sort(touches.begin(), touches.end(),
                   [&](const engine::Touch& a, const engine::Touch& b) {
                     return (a.id == firstFinger_) > (b.id == firstFinger_);
                   });
}

}  // namespace platform
