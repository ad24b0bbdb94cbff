// The app in a desktop window: SDL2 for the window, its events and sound, the host core for
// what it draws and how it answers them, and the driver underneath, so that scripts
// (--script FILE) run the driver's commands against the live window.
#include "app/window/window_app.hpp"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "app/drive/driver.hpp"
#include "app/drive/stop.hpp"
#include "app/host/host_core.hpp"
#include "engine/world.hpp"
#include "platform/desktop/desktop_app.hpp"
#include "platform/desktop/desktop_bridge.hpp"
#include "platform/desktop/link_opener.hpp"
#include "platform/desktop/quiet_stderr.hpp"
#include "platform/desktop/sdl_audio.hpp"
#include "platform/desktop/sdl_clipboard.hpp"
#include "platform/desktop/shader_cache.hpp"
#include "platform/desktop/software_gl.hpp"
#include "platform/desktop/warn.hpp"
#include "platform/desktop/x_errors.hpp"
#include "render/gl.hpp"
#include "render/renderer.hpp"
#include "render/trace.hpp"

namespace app {

namespace {

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool ads = true;
  std::optional<std::string> script;
  bool stay = false;  // after the script, the window stays the reader's
  std::filesystem::path content, assets;
  std::optional<std::filesystem::path> settings;
};

int usage(std::ostream& out, int status) {
  out << "usage: orrery [--size WxH] [--fullscreen] [--no-ads] [--script FILE [--stay]]\n"
         "              [--content DIR] [--assets DIR] [--settings FILE]\n";
  return status;
}

// The frame after a rest: an ordinary frame's time, 60 a second.
constexpr float kRestedFrame = 1.0f / 60.0f;

double msSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                   HostCore::processStart())
      .count();
}

HostCore::Options coreOptions(const WindowOptions& o) {
  HostCore::Options c;
  c.content = o.content;
  c.assets = o.assets;
  c.render.cache = HostCore::cachePath();
  c.render.earlyGlyphs = true;
  c.preload = true;
  c.prepareAhead = true;
  c.ownsPacing = true;
  c.scripted = o.script.has_value();
  c.ads = o.ads;
  c.fontsHint = " (run the build, which makes the assets)";
  return c;
}

// The window and its GL context, its events, its sound and the desktop's services; the core
// draws in it.
class WindowHost : public NativeScreen {
 public:
  explicit WindowHost(const WindowOptions& o) : options_(o), core_(coreOptions(o), *this) {}
  ~WindowHost() override {
    core_.close();
    close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  void close() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    gl_ = nullptr;
    window_ = nullptr;
  }

  bool open(std::string& error) {
    // What needs no display (the fonts, the renderer's tables, icons and letters) is made on a
    // thread while the display, the window and its context open, which take the longest and
    // leave the other core idle.
    std::string earlyError;
    bool early = false;
    const auto makeEarly = [this, &earlyError, &early] { early = core_.prepare(earlyError); };
    std::thread thread;
    try {
      thread = std::thread(makeEarly);
    } catch (const std::system_error&) {
      // No thread to be had: made after the window, where it is needed.
    }
    struct Join {
      std::thread& thread;
      ~Join() {
        if (thread.joinable()) thread.join();
      }
    } join{thread};
    int video = 0;
    render::TraceSection openTrace("window open");
    {
      platform::QuietStderr quiet;
      video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (render::tracing()) render::traceLine("video init", msSinceStart());
    if (video != 0) {
      error = noDisplay(SDL_GetError());
      return false;
    }
    // Without a display SDL falls back on drawing nowhere; the reader would see nothing, so
    // that is no display, unless someone asked for it by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
      error = noDisplay(nullptr);
      return false;
    }
    if (driver && std::strcmp(driver, "x11") == 0) platform::sayXErrorsInOneLine();
    // The audio device opens on a thread of its own once the first frame is shown.
    audio_ = std::make_unique<platform::SdlAudio>(options_.assets / "music");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Multisampling on a GPU, where it costs little; a software rasteriser pays for every
    // sample of every pixel, so there the window is plain. The first window opens hidden and
    // plain, which tells which renderer the display gives; on a GPU a multisampled one takes
    // its place. ORRERY_MSAA=N asks for N samples wherever the window opens (0: none).
    const char* msaa = std::getenv("ORRERY_MSAA");
    const bool samplesAsked = msaa && *msaa;
    const int wanted = samplesAsked ? std::clamp(std::atoi(msaa), 0, 16) : 4;
    const auto openWith = [&](int samples, Uint32 extra) {
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
      window_ = SDL_CreateWindow("Orrery", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options_.width, options_.height, flags | extra);
      if (render::tracing()) render::traceLine("window", msSinceStart());
      if (window_) gl_ = SDL_GL_CreateContext(window_);
      if (gl_) return true;
      close();
      return false;
    };
    if (samplesAsked) {
      if (!openWith(wanted, 0) && wanted > 0) openWith(0, 0);
    } else if (openWith(0, SDL_WINDOW_HIDDEN)) {
      const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
      if (render::isSoftwareRenderer(name ? name : "")) {
        SDL_ShowWindow(window_);
      } else {
        close();
        if (!openWith(wanted, 0)) openWith(0, 0);
      }
    }
    if (!window_ || !gl_) {
      error = std::string("cannot open a window with OpenGL 3.3: ") + SDL_GetError();
      return false;
    }
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    // The display's refresh paces an interactive window where the driver honours the interval
    // (the core holds frames to 60 a second where it does not).
    SDL_GL_SetSwapInterval(options_.script ? 0 : 1);
    SDL_SetWindowMinimumSize(window_, 320, 320);

    if (render::tracing()) render::traceLine("window and context", msSinceStart());
    if (thread.joinable()) {
      thread.join();
    } else {
      makeEarly();
    }
    if (render::tracing()) render::traceLine("made early", msSinceStart());
    if (!early) {
      error = earlyError;
      return false;
    }
    if (!core_.open(error, samples)) return false;

    opener_ = std::make_unique<platform::LinkOpener>();
    application_ =
        std::make_unique<platform::DesktopApplication>(platform::desktopPackageId(), *opener_);
    bridge_ = std::make_unique<platform::DesktopBridge>(
        [](const std::string& t) { return platform::copyToClipboard(t); },
        [this](const std::string& notice) { core_.notice(notice); });
    return true;
  }

  // Why no display opened, and what to do, in one sentence: the display named and not
  // answering is not the same fault as none named.
  static std::string noDisplay(const char* sdlError) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x && *x) {
      return std::string("cannot open the display \"") + x +
             "\" that DISPLAY names: no X server answers there; start one or set DISPLAY to "
             "a display that runs";
    }
    if (wayland && *wayland) {
      return std::string("cannot open the Wayland display \"") + wayland +
             "\" that WAYLAND_DISPLAY names: no compositor answers there; start one or set "
             "WAYLAND_DISPLAY to a display that runs";
    }
    std::string e =
        "cannot open a display: no X11 or Wayland display here (DISPLAY is not set); "
        "run orrery on a desktop, or under a virtual display such as xvfb-run";
    if (sdlError && *sdlError) e += std::string(" (") + sdlError + ")";
    return e;
  }

  HostCore& core() { return core_; }
  void setPaced() {
    core_.setScripted(false);
    SDL_GL_SetSwapInterval(1);
  }
  bool quitRequested() const { return application_->quitRequested(); }

  // ---- NativeScreen ----
  glm::ivec2 drawableSize() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
  }
  float pixelRatio() const override {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  }
  void configure(engine::Platform& p) override {
    p.audio = audio_.get();
    p.app = application_.get();
    p.java = bridge_.get();
    audio_->setVolume(1.0f);
  }
  void tick() override { audio_->update(); }
  void firstShown() override { audio_->open(); }
  void show() override { SDL_GL_SwapWindow(window_); }
  void catchUp() override { SDL_PumpEvents(); }
  void wait(int ms) override { SDL_WaitEventTimeout(nullptr, ms); }

  // The window's events since the last frame, as the core's.
  void poll(HostCore& core) override {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const float sx = ww ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    auto at = [&](int x, int y) {
      return glm::vec2(static_cast<float>(x) * sx,
                       static_cast<float>(dh) - static_cast<float>(y) * sy);
    };
    auto mouse = [&] {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      return at(mx, my);
    };
    using Kind = HostEvent::Kind;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          core.push(HostEvent::of(Kind::Close));
          break;
        case SDL_WINDOWEVENT:
          core.push(windowEvent(e.window.event, {dw, dh}));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            core.push(HostEvent::pointer(
                e.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                at(e.button.x, e.button.y)));
          } else {
            core.push(HostEvent::of(Kind::Other));
          }
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) {
            core.push(HostEvent::pointer(Kind::PointerMove, at(e.motion.x, e.motion.y)));
          } else {
            core.push(HostEvent::of(Kind::Other));
          }
          break;
        case SDL_MOUSEWHEEL: {
          const float lines =
              e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
          core.push(HostEvent::wheel(mouse(),
                                     e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -lines : lines));
          break;
        }
        case SDL_MULTIGESTURE:
          // A trackpad pinch; the touch screen's own fingers come as finger events.
          if (e.mgesture.numFingers == 2 && std::abs(e.mgesture.dDist) > 0.002f) {
            core.push(HostEvent::pinch(mouse(), 1.0f + e.mgesture.dDist * 4.0f));
          } else {
            core.push(HostEvent::of(Kind::Other));
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          engine::Touch t;
          t.id = static_cast<int>(e.tfinger.fingerId);
          t.position = glm::vec2(e.tfinger.x * static_cast<float>(dw),
                                 (1.0f - e.tfinger.y) * static_cast<float>(dh));
          t.delta = glm::vec2(e.tfinger.dx * static_cast<float>(dw),
                              -e.tfinger.dy * static_cast<float>(dh));
          t.phase = e.type == SDL_FINGERDOWN ? engine::Touch::Phase::Began
                    : e.type == SDL_FINGERUP ? engine::Touch::Phase::Ended
                                             : engine::Touch::Phase::Moved;
          core.push(HostEvent::finger(t));
          break;
        }
        case SDL_KEYDOWN: {
          interface::InterfaceInput::Key key;
          const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
          const bool back = e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK;
          if (keyOf(e.key.keysym.sym, key) && !(back && e.key.repeat)) {
            core.push(HostEvent::pressKey(key, shift));
          } else {
            core.push(HostEvent::of(Kind::Other));
          }
          break;
        }
        case SDL_TEXTINPUT: {
          HostEvent t = HostEvent::of(Kind::Text);
          t.text = e.text.text;
          core.push(t);
          break;
        }
        default:
          // Any other event still counts as the reader's: the window does not rest on it.
          core.push(HostEvent::of(Kind::Other));
          break;
      }
    }
  }

 private:
  static HostEvent windowEvent(Uint8 event, glm::ivec2 drawable) {
    using Kind = HostEvent::Kind;
    switch (event) {
      case SDL_WINDOWEVENT_EXPOSED:
        // What another window covered is drawn again, though nothing in it changed.
        return HostEvent::of(Kind::Expose);
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        HostEvent r = HostEvent::of(Kind::Resize);
        r.size = drawable;
        return r;
      }
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST: {
        HostEvent f = HostEvent::of(Kind::Focus);
        f.focused = event == SDL_WINDOWEVENT_FOCUS_GAINED;
        return f;
      }
      default:
        return HostEvent::of(Kind::Other);
    }
  }

  static bool keyOf(SDL_Keycode sym, interface::InterfaceInput::Key& key) {
    using K = interface::InterfaceInput::Key;
    static const struct {
      SDL_Keycode sym;
      K key;
    } kKeys[] = {
        {SDLK_ESCAPE, K::Back},    {SDLK_AC_BACK, K::Back},
        {SDLK_TAB, K::Tab},        {SDLK_RETURN, K::Enter},
        {SDLK_KP_ENTER, K::Enter}, {SDLK_SPACE, K::Space},
        {SDLK_UP, K::Up},          {SDLK_DOWN, K::Down},
        {SDLK_PAGEUP, K::PageUp},  {SDLK_PAGEDOWN, K::PageDown},
        {SDLK_HOME, K::Home},      {SDLK_END, K::End},
    };
    for (const auto& k : kKeys) {
      if (k.sym == sym) {
        key = k.key;
        return true;
      }
    }
    return false;
  }

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  std::unique_ptr<platform::SdlAudio> audio_;
  std::unique_ptr<platform::LinkOpener> opener_;
  std::unique_ptr<platform::DesktopApplication> application_;
  std::unique_ptr<platform::DesktopBridge> bridge_;
  HostCore core_;
};

bool parseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  try {
    std::size_t a = 0, b = 0;
    w = std::stoi(s.substr(0, x), &a);
    h = std::stoi(s.substr(x + 1), &b);
    return a == x && b == s.size() - x - 1 && w >= 160 && h >= 160 && w <= 16384 && h <= 16384;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int windowMain(int argc, char** argv, const std::filesystem::path& content,
               const std::filesystem::path& assets) {
  if (render::tracing()) render::traceLine("main", msSinceStart());
#ifdef __GLIBC__
  // Large blocks (textures, decoded maps) come from the system and go back to it when freed;
  // glibc otherwise raises the threshold as they are freed and keeps what a scene let go.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // Set while no other thread reads the environment.
  platform::chooseSoftwareRasteriserThreads();
  WindowOptions o;
  o.content = content;
  o.assets = assets;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--size") {
      const char* v = value();
      if (!v || !parseSize(v, o.width, o.height)) {
        std::cerr << "orrery: --size takes WxH from 160x160 to 16384x16384, such as 1280x720 or "
                     "720x1280, not \""
                  << (v ? v : "") << "\"\n";
        return 2;
      }
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--no-ads") {
      o.ads = false;
    } else if (a == "--stay") {
      o.stay = true;
    } else if (a == "--script" || a == "--content" || a == "--assets" || a == "--settings") {
      const char* v = value();
      if (!v) return usage(std::cerr, 2);
      if (a == "--script") o.script = v;
      if (a == "--content") o.content = v;
      if (a == "--assets") o.assets = v;
      if (a == "--settings") o.settings = v;
    } else {
      std::cerr << "orrery: unknown option \"" << a << "\"\n";
      return usage(std::cerr, 2);
    }
  }

  std::error_code ec;
  if (!std::filesystem::is_directory(o.content, ec)) {
    std::cerr << "orrery: the content folder " << o.content.string()
              << " does not exist or is not a folder; name the folder that holds the scenes "
                 "with --content DIR\n";
    return 2;
  }
  std::istringstream scriptIn;
  if (o.script) {
    std::string why;
    // "-" is the standard input, read as it comes, as `orrery drive` reads it; any other name is
    // a file, read whole.
    if (*o.script != "-" && !drive::openScript(*o.script, scriptIn, why)) {
      std::cerr << "orrery: " << why << "\n";
      return 2;
    }
  }
  // Ours in place of SDL's, which would only push a quit event that a script never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  drive::catchStopSignals();
  if (const auto warning = platform::turnOffUnwritableShaderCache()) {
    platform::warnOnStderr(*warning);
  }

  WindowHost host(o);
  HostCore& core = host.core();
  std::string error;
  if (!host.open(error)) {
    std::cerr << "orrery: " << error << "\n";
    return 1;
  }
  drive::Options dopt;
  dopt.content = o.content;
  dopt.assets = o.assets;
  dopt.settings = o.settings ? *o.settings : HostCore::settingsPath();
  render::TraceSection driverTrace("driver");
  // The window's own fonts measure the interface's texts: the driver needs none of its own.
  dopt.fonts = false;
  drive::Driver driver(dopt, std::cout, std::cerr);
  core.attach(driver);

  if (o.script) {
    const int status = driver.run(*o.script == "-" ? std::cin : scriptIn);
    if (!o.stay || status != 0 || !driver.running() || driver.stopAsked()) return status;
    // Where the script left it, the window goes on as one of the reader's own.
    host.setPaced();
  } else {
    try {
      driver.execute("start MainMenuFinal");
    } catch (const std::exception& e) {
      std::cerr << "orrery: " << e.what() << "\n";
      return 1;
    }
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // With ORRERY_TRACE_FRAMES the frames drawn are said about once a second.
  auto second = last;
  long drawnBefore = 0;
  bool rested = false;
  while (!core.closed() && !host.quitRequested()) {
    if (const int signal = drive::stopSignal()) return 128 + signal;
    const auto now = Clock::now();
    float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    // The frame after a rest is an ordinary frame's time: the behaviours scale turns and drags
    // by it, and the time slept has passed for the delayed calls already.
    if (rested) dt = kRestedFrame;
    last = now;
    try {
      core.frame(dt);
    } catch (const drive::Stopped& s) {
      // Asked to stop as the frame began: nothing of it ran.
      return s.signal ? 128 + s.signal : 0;
    }
    const double slept = core.rest(driver.world());
    rested = slept > 0.0;
    if (rested) {
      driver.world().passTime(slept);
      last = Clock::now();
    }
    if (render::tracingFrames() && Clock::now() - second >= std::chrono::seconds(1)) {
      const auto said = Clock::now();
      std::fprintf(stderr, "orrery: %ld frames drawn in %.3f s\n", core.framesDrawn() - drawnBefore,
                   std::chrono::duration<double>(said - second).count());
      second = said;
      drawnBefore = core.framesDrawn();
    }
  }
  return 0;
}

}  // namespace app
