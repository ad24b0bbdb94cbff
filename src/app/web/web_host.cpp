#include "app/web/web_host.hpp"

#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/common/android_emulation.hpp"
#include "platform/web/browser.hpp"

namespace app {

namespace {

// Browsers report wheels in pixels, lines or pages; the interface counts lines, as a desktop's
// wheel notch is one. A page is a screenful of lines.
constexpr double kPixelsPerLine = 100.0;
constexpr double kLinesPerPage = 10.0;
// WebGL's drawing buffers stay within this size on every device.
constexpr double kMaxDrawable = 4096.0;
// Past two drawable pixels a CSS pixel a phone's reader sees no finer picture, and a third
// ratio more than doubles the pixels every frame pays for.
constexpr double kMaxRatio = 2.0;

using Key = interface::InterfaceInput::Key;

// The keys the desktop maps, by the browser's names for them. A keyboard's own Back key is not
// among them: the browser goes back on it, and the history's Back is the back key already.
bool keyNamed(const char* name, Key& key) {
  static const struct {
    const char* name;
    Key key;
  } kKeys[] = {
      {"Escape", Key::Back},   {"Tab", Key::Tab},           {"Enter", Key::Enter},
      {" ", Key::Space},       {"ArrowUp", Key::Up},        {"ArrowDown", Key::Down},
      {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown}, {"Home", Key::Home},
      {"End", Key::End},
  };
  for (const auto& k : kKeys) {
    if (std::strcmp(name, k.name) == 0) {
      key = k.key;
      return true;
    }
  }
  return false;
}

HostCore::Options coreOptions(const WebHost::Options& o) {
  HostCore::Options c;
  c.content = o.content;
  c.assets = o.assets;
  c.render.gles = true;
  // The page's loader brings the maps after the first frame (web/loader.js), and the first
  // frame of a scene shows what it shows at once, the rest made between frames.
  c.render.mapsToCome = true;
  c.prepareAhead = true;
  c.ads = orrery_page_ads() != 0;
  return c;
}

}  // namespace

WebHost::WebHost(Options options)
    : options_(std::move(options)), core_(coreOptions(options_), *this) {}

WebHost::~WebHost() {
  core_.close();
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
  if (!core_.open(error)) return false;
  audio_ = std::make_unique<platform::WebAudio>(options_.assets / "music");
  settings_ = std::make_unique<platform::LocalSettings>();
  application_ = std::make_unique<platform::WebApplication>(options_.packageId);
  bridge_ = std::make_unique<platform::WebBridge>();
  listen();
  orrery_history_init();
  return true;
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
  using Kind = HostEvent::Kind;
  const glm::vec2 at = h.at(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    h.core_.push(HostEvent::pointer(Kind::PointerMove, at));
  } else {
    if (e->button != 0) return EM_FALSE;
    h.core_.push(HostEvent::pointer(
        type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::PointerDown : Kind::PointerUp, at));
  }
  // A press on the canvas selects nothing on the page.
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebHost::onWheel(int, const EmscriptenWheelEvent* e, void* self) {
  auto& h = *static_cast<WebHost*>(self);
  double lines = e->deltaY;
  if (e->deltaMode == DOM_DELTA_PIXEL) lines /= kPixelsPerLine;
  if (e->deltaMode == DOM_DELTA_PAGE) lines *= kLinesPerPage;
  const glm::vec2 at =
      h.at(static_cast<double>(e->mouse.clientX), static_cast<double>(e->mouse.clientY));
  if (e->mouse.ctrlKey) {
    // A trackpad pinch reaches a page as a wheel with the control key: fingers apart, up.
    h.core_.push(HostEvent::pinch(at, static_cast<float>(std::exp(-lines * 0.25))));
  } else if (lines != 0.0) {
    // The page's wheel grows toward the reader; the interface's away from the reader.
    h.core_.push(HostEvent::wheel(at, static_cast<float>(-lines)));
  }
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
    h.core_.push(HostEvent::finger(t));
  }
  // No mouse events are made up from the touches, and the page does not scroll under them.
  return EM_TRUE;
}

EM_BOOL WebHost::onKey(int, const EmscriptenKeyboardEvent* e, void* self) {
  auto& h = *static_cast<WebHost*>(self);
  // Once the app has stopped, Tab, Enter and Space reach the page's own buttons.
  if (h.stopped_) return EM_FALSE;
  // The browser's own shortcuts stay the browser's.
  if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
  Key key;
  if (!keyNamed(e->key, key)) return EM_FALSE;
  if (key == Key::Back && e->repeat) return EM_TRUE;
  h.core_.push(HostEvent::pressKey(key, e->shiftKey != 0));
  return EM_TRUE;  // Tab stays in the app, Space and the arrows do not scroll the page
}

EM_BOOL WebHost::onContextLost(int, const void*, void* self) {
  auto& h = *static_cast<WebHost*>(self);
  h.stop();
  h.core_.push(HostEvent::of(HostEvent::Kind::Suspend));
  orrery_page_fail("The graphics context was lost. Reload the page to start again.");
  return EM_TRUE;
}

void WebHost::back() {
  core_.push(HostEvent::pressKey(Key::Back));
}

void WebHost::copied() {
  core_.notice(platform::kCopiedNotice);
}

void WebHost::fitCanvas() {
  double w = 0.0, h = 0.0;
  emscripten_get_element_css_size(options_.canvas.c_str(), &w, &h);
  css_ = {std::max(1.0, w), std::max(1.0, h)};
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, kMaxRatio);
  const double fit =
      std::min({1.0, kMaxDrawable / (css_.x * ratio), kMaxDrawable / (css_.y * ratio)});
  const glm::ivec2 want(static_cast<int>(std::lround(css_.x * ratio * fit)),
                        static_cast<int>(std::lround(css_.y * ratio * fit)));
  if (want != drawable_) {
    emscripten_set_canvas_element_size(options_.canvas.c_str(), want.x, want.y);
    drawable_ = want;
    HostEvent resized = HostEvent::of(HostEvent::Kind::Resize);
    resized.size = drawable_;
    core_.push(resized);
  }
}

// ---- NativeScreen ----

void WebHost::configure(engine::Platform& p) {
  p.audio = audio_.get();
  p.settings = settings_.get();
  p.app = application_.get();
  p.java = bridge_.get();
  audio_->setVolume(1.0f);
}

}  // namespace app
