// The app in a desktop window: SDL2 for the window, its events and sound, the shared renderer
// and interface for what it draws, and the driver's engine host underneath, so that scripts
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
#include <string>
#include <system_error>
#include <thread>

#include "app/drive/driver.hpp"
#include "app/window/png.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "interface/font_measure.hpp"
#include "interface/interface_input.hpp"
#include "interface/interface_pass.hpp"
#include "interface/screen_digest.hpp"
#include "platform/common/house_ads.hpp"
#include "platform/desktop/desktop_app.hpp"
#include "platform/desktop/desktop_bridge.hpp"
#include "platform/desktop/link_opener.hpp"
#include "platform/desktop/quiet_stderr.hpp"
#include "platform/desktop/sdl_audio.hpp"
#include "platform/desktop/sdl_clipboard.hpp"
#include "platform/desktop/software_gl.hpp"
#include "render/gl.hpp"
#include "render/renderer.hpp"
#include "render/trace.hpp"

namespace app {

namespace {

// How long each frame may spend making what the scene shows later.
constexpr double kPreparationMs = 4.0;

// The frame rate where the display's refresh does not hold frames back (a swap interval the
// driver accepts and ignores, a virtual display): 60 a second.
constexpr double kFramePeriodMs = 1000.0 / 60.0;
// A swap that returns sooner than this after the last one waited for no refresh.
constexpr double kRefreshMissingMs = 14.0;
// The longest sleep, so that what follows the wall clock (today's sky) keeps up.
constexpr int kLongestRestMs = 1000;

// When the process began: the clock's reading as static initialisation ran, before main.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
std::chrono::steady_clock::time_point processStart() {
  return kProcessStart;
}

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool ads = true;
  std::optional<std::string> script;
  bool stay = false;  // after the script, the window stays the reader's
  std::filesystem::path content, assets;
  std::optional<std::filesystem::path> settings;
};

std::filesystem::path settingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "orrery" / "settings.json";
}

// Where decoded maps and drawn stills are kept between runs: $XDG_CACHE_HOME/orrery, else
// ~/.cache/orrery; none without either.
std::filesystem::path cachePath() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg) return std::filesystem::path(xdg) / "orrery";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".cache" / "orrery";
  }
  return {};
}

int usage(std::ostream& out, int status) {
  out << "usage: orrery [--size WxH] [--fullscreen] [--no-ads] [--script FILE [--stay]]\n"
         "              [--content DIR] [--assets DIR] [--settings FILE]\n";
  return status;
}

// The window, its GL context and everything drawn in it; the driver's host.
class WindowHost : public drive::Host {
 public:
  WindowHost(const WindowOptions& o) : options_(o), paced_(!o.script) {}
  ~WindowHost() override {
    pass_.reset();
    renderer_.reset();
    close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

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
    std::string fontError, earlyError;
    const auto makeEarly = [this, &fontError, &earlyError] {
      try {
        fonts_ = interface::loadFonts(options_.assets.string(), fontError);
        if (!fonts_.set.regular) return;
        render::Options ro;
        ro.assets = options_.assets;
        ro.content = options_.content;
        ro.cache = cachePath();
        ro.earlyGlyphs = true;
        renderer_ = std::make_unique<render::Renderer>(ro);
        renderer_->preload(fonts_.set);
      } catch (const std::exception& e) {
        // Said as the window's fault once the thread is joined.
        renderer_.reset();
        fonts_ = {};
        earlyError = std::string("cannot start: ") + e.what();
      }
    };
    std::thread early;
    try {
      early = std::thread(makeEarly);
    } catch (const std::system_error&) {
      // No thread to be had: made after the window, where it is needed.
    }
    struct Join {
      std::thread& thread;
      ~Join() {
        if (thread.joinable()) thread.join();
      }
    } join{early};
    int video = 0;
    render::TraceSection openTrace("window open");
    {
      platform::QuietStderr quiet;
      video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (render::tracing()) render::traceLine("video init", ms(processStart(), Clock::now()));
    if (video != 0) {
      error = std::string("cannot open a display: ") + SDL_GetError();
      return false;
    }
    // Without a display SDL falls back on drawing nowhere; the reader would see nothing, so
    // that is no display, unless someone asked for it by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0)) {
      error = "cannot open a display: no X11 or Wayland display here (DISPLAY is not set)";
      return false;
    }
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
      if (render::tracing()) render::traceLine("window", ms(processStart(), Clock::now()));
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
    samples_ = samples;
    // The display's refresh paces an interactive window where the driver honours the interval
    // (pace() holds frames to 60 a second where it does not).
    SDL_GL_SetSwapInterval(options_.script ? 0 : 1);
    SDL_SetWindowMinimumSize(window_, 320, 320);

    if (render::tracing()) {
      render::traceLine("window and context", ms(processStart(), Clock::now()));
    }
    if (early.joinable()) {
      early.join();
    } else {
      makeEarly();
    }
    if (render::tracing()) render::traceLine("made early", ms(processStart(), Clock::now()));
    if (!earlyError.empty()) {
      error = earlyError;
      return false;
    }
    if (!fonts_.set.regular || !renderer_) {
      error = fontError + " (run the build, which makes the assets)";
      return false;
    }
    measure_ = std::make_unique<interface::FontMeasure>(fonts_.set);
    renderer_->setSamples(samples_);
    {
      render::TraceSection t("renderer init");
      if (!renderer_->init(fonts_.set, error)) return false;
    }
    pass_ = std::make_unique<interface::InterfacePass>(*renderer_, fonts_.set, options_.content);

    opener_ = std::make_unique<platform::LinkOpener>();
    application_ =
        std::make_unique<platform::DesktopApplication>(platform::desktopPackageId(), *opener_);
    bridge_ = std::make_unique<platform::DesktopBridge>(
        [](const std::string& t) { return platform::copyToClipboard(t); },
        [this](const std::string& notice) {
          notice_ = notice;
          noticeUntil_ = clock_ + 2.5;
        });
    auto cards = platform::houseCards();
    platform::loadCardTexts(cards, (options_.content / "cards").string());
    ads_ = std::make_unique<platform::HouseAds>(
        std::move(cards), [this] { return clock_; }, options_.ads);
    auto scene = [this] {
      if (!driver_) return platform::ReaderAt{};
      return platform::ReaderAt{driver_->world().sceneName(), driver_->world().pendingLoad()};
    };
    primary_ = std::make_unique<platform::HousePrimary>(*ads_, scene);
    secondary_ = std::make_unique<platform::HouseSecondary>(*ads_, scene);
    return true;
  }

  void attach(drive::Driver& d) {
    driver_ = &d;
    d.setMeasure(measure_.get());
    d.setHost(this);
  }

  // ---- drive::Host ----
  void configure(engine::Platform& p) override {
    p.audio = audio_.get();
    p.app = application_.get();
    p.java = bridge_.get();
    p.adPrimary = primary_.get();
    p.adSecondary = secondary_.get();
    p.interstitial = ads_.get();
    audio_->setVolume(1.0f);
  }

  void frameBegins() override { frameStart_ = Clock::now(); }

  void sceneReady(engine::World& world) override {
    // A load is timed from the start of the frame it took effect in (the frame of the press)
    // to the end of the swap that first shows the new scene.
    loadPending_ = true;
    loadFrom_ = frameStart_;
    if (render::tracing()) render::traceLine("scene made", ms(processStart(), Clock::now()));
    render::TraceSection t("scene prepare");
    renderer_->prepareShown(world);
    pass_->sceneChanged();
    input_.sceneChanged();
  }

  void present(engine::World& world) override {
    render::TraceSection presentTrace(firstFrameMs_ < 0.0 ? "first present" : "present");
    clock_ += world.deltaTime();
    audio_->update();
    pump(world);
    // What the scene may show later is made a little at a time, before the frame is drawn
    // (a still may be drawn in the window's framebuffer, which the frame then clears); not
    // before the first frame of a scene, which is shown as soon as it can be.
    bool preparing = false;
    if (!loadPending_) {
      preparing = renderer_->prepareMore(kPreparationMs);
      if (havePresent_) expectNextScene();
    }
    // A window of its own (not a script's) draws only what differs from its last frame, and
    // rests once nothing has moved for a few frames.
    if (paced_) {
      const std::uint64_t shows = digest(world);
      const bool changed =
          !havePresent_ || loadPending_ || preparing || exposed_ || shows != drawn_;
      exposed_ = false;
      quietFrames_ = changed || inputs_ > 0 ? 0 : quietFrames_ + 1;
      inputs_ = 0;
      if (!changed) {
        pace(false);
        return;
      }
      drawn_ = shows;
    }
    drawFrame(world);
    // The time a frame takes to be seen is measured to the end of its swap; a software
    // renderer finishes there.
    const auto now = Clock::now();
    if (havePresent_) frameMs_.push_back(ms(lastPresent_, now));
    if (firstFrameMs_ < 0.0) {
      firstFrameMs_ = ms(processStart(), now);
      audio_->open();
    }
    if (loadPending_) {
      lastLoadMs_ = ms(loadFrom_, now);
      loadPending_ = false;
    }
    lastPresent_ = now;
    havePresent_ = true;
    shown_ = &world;
    if (frameMs_.size() > 100000) frameMs_.clear();  // a long session keeps no endless record
    if (paced_) pace(true);
  }

  std::uint64_t digest(const engine::World& world) {
    return interface::screenDigest(world, input_, clock_ < noticeUntil_, *ads_, *renderer_,
                                   screenSize());
  }

  // Holds frames to 60 a second once a swap has returned sooner than the display could have
  // refreshed (the driver ignores the swap interval), and a frame that drew nothing always.
  void pace(bool swapped) {
    auto now = Clock::now();
    if (swapped && haveSwap_ && ms(lastSwap_, now) < kRefreshMissingMs) refreshIgnored_ = true;
    auto paced = now;
    if (havePaced_ && (!swapped || refreshIgnored_)) {
      const auto due = lastPaced_ + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double, std::milli>(kFramePeriodMs));
      // Counted from the deadline, not the wake-up, so that frames do not drift slower.
      if (now < due) {
        std::this_thread::sleep_until(due);
        paced = due;
      }
    }
    lastPaced_ = paced;
    havePaced_ = true;
    if (swapped) {
      lastSwap_ = Clock::now();
      haveSwap_ = true;
    }
  }

  // After a frame: when nothing has moved for a few frames and nothing is about to, sleeps
  // until the window has an event or the next delayed call falls due. Returns the seconds
  // slept (0: it did not), which the host's own clock has counted.
  double rest(const engine::World& world) {
    if (!paced_ || quietFrames_ < interface::kQuietFramesBeforeRest || closed_) return 0.0;
    if (interface::awaitsTheClock(clock_ < noticeUntil_, *ads_)) return 0.0;
    int timeout = kLongestRestMs;
    if (const auto due = world.nextCallIn()) {
      timeout = std::min(timeout, static_cast<int>(std::ceil(*due * 1000.0)));
    }
    if (timeout <= 0) return 0.0;
    const auto from = Clock::now();
    SDL_WaitEventTimeout(nullptr, timeout);
    const double slept = ms(from, Clock::now()) / 1000.0;
    clock_ += slept;
    if (render::tracingFrames()) std::fprintf(stderr, "orrery: rest %.1f ms\n", slept * 1000.0);
    return slept;
  }

  // One scene of the content a frame, once the first is shown: read (the library keeps it, so
  // that loading it reads no file), and its models' programs queued to be warmed.
  void expectNextScene() {
    if (!driver_) return;
    if (!expectListed_) {
      expecting_ = driver_->scenes().sceneNames();
      expectListed_ = true;
    }
    if (nextExpected_ >= expecting_.size()) return;
    render::TraceSection t("scene read ahead");
    std::string error;
    // A faulty scene says so when it is loaded; nothing is warmed for it.
    if (const auto desc = driver_->scenes().scene(expecting_[nextExpected_++], error)) {
      renderer_->expect(*desc);
    }
  }

  // Draws the world and the interface over it, and swaps.
  void drawFrame(engine::World& world) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // With ORRERY_TRACE_FRAMES each frame waits for its scene and its interface to be drawn and
    // says what each took, from the end of the last swap.
    const bool parts = render::tracingFrames();
    const auto begun = Clock::now();
    renderer_->beginFrame(w, h);
    renderer_->drawScene(world);
    if (parts) glFinish();
    const auto scene = Clock::now();
    interface::InterfacePass::State state = input_.state();
    if (clock_ < noticeUntil_) {
      state.notice = notice_;
      state.noticeOpacity = std::min(1.0f, static_cast<float>(noticeUntil_ - clock_) * 2.0f);
    }
    pass_->draw(world, state);
    pass_->drawBanner(*ads_, world);
    const auto built = Clock::now();
    renderer_->endFrame();
    if (parts) glFinish();
    const auto drawn = Clock::now();
    SDL_GL_SwapWindow(window_);
    ++framesDrawn_;
    if (parts) {
      std::fprintf(stderr,
                   "orrery: frame: engine %.1f scene %.1f interface %.1f (built %.1f) swap %.1f "
                   "ms\n",
                   havePresent_ ? ms(lastPresent_, begun) : 0.0, renderer_->stats().sceneMs,
                   ms(scene, drawn) - renderer_->stats().sceneMs, ms(scene, built),
                   ms(drawn, Clock::now()));
    }
  }

  bool screenshot(const std::string& path, std::string& error) override {
    // A screenshot shows the scene as prepared: maps and pictures still on their way are
    // waited for, and the frame drawn again with them.
    if (shown_ && renderer_->settle()) drawFrame(*shown_);
    int w = 0, h = 0;
    const auto pixels = renderer_->readPixels(w, h);
    if (!writePng(path, pixels, w, h, error)) return false;
    shots_.push_back(path);
    return true;
  }

  glm::ivec2 screenSize() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
  }

  drive::Json timing() override {
    auto frames = std::move(frameMs_);
    frameMs_.clear();
    drive::Json t{{"frames", frames.size()}};
    if (!frames.empty()) {
      double sum = 0.0;
      for (double f : frames) sum += f;
      std::sort(frames.begin(), frames.end());
      t["meanMs"] = sum / static_cast<double>(frames.size());
      t["p95Ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
      t["maxMs"] = frames.back();
    }
    if (firstFrameMs_ >= 0.0) t["firstFrameMs"] = firstFrameMs_;
    if (lastLoadMs_ >= 0.0) t["sceneLoadMs"] = lastLoadMs_;
    lastLoadMs_ = -1.0;
    return t;
  }

  bool contactSheet(const std::string& path, std::string& error) override {
    return writeContactSheet(path, shots_, 4, 480, error);
  }
  bool closed() const { return closed_; }
  void setPaced() {
    paced_ = true;
    SDL_GL_SetSwapInterval(1);
  }
  // Frames drawn since the window opened.
  long framesDrawn() const { return framesDrawn_; }
  bool quitRequested() const { return application_->quitRequested(); }
  interface::InterfaceInput& input() {
    return input_;
  }

  // The window's events since the last frame, into the interface's input.
  void pump(engine::World& world) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const float sx = ww ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    auto at = [&](int x, int y) {
      return glm::vec2(static_cast<float>(x) * sx,
                       static_cast<float>(dh) - static_cast<float>(y) * sy);
    };
    std::vector<engine::Touch> touches;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      ++inputs_;
      switch (e.type) {
        case SDL_QUIT:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT:
          // What another window covered is drawn again, though nothing in it changed.
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            input_.pointerDown(world, at(e.button.x, e.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            input_.pointerUp(world, at(e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID)
            input_.pointerMove(world, at(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEWHEEL: {
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          const float lines =
              e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
          input_.wheel(world, at(mx, my),
                       e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -lines : lines);
          break;
        }
        case SDL_MULTIGESTURE:
          // A trackpad pinch; the touch screen's own fingers come as finger events.
          if (e.mgesture.numFingers == 2 && std::abs(e.mgesture.dDist) > 0.002f) {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            input_.pinch(world, at(mx, my), 1.0f + e.mgesture.dDist * 4.0f);
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          const glm::vec2 p(e.tfinger.x * static_cast<float>(dw),
                            (1.0f - e.tfinger.y) * static_cast<float>(dh));
          engine::Touch t;
          t.id = static_cast<int>(e.tfinger.fingerId);
          t.position = p;
          t.delta = glm::vec2(e.tfinger.dx * static_cast<float>(dw),
                              -e.tfinger.dy * static_cast<float>(dh));
          t.phase = e.type == SDL_FINGERDOWN ? engine::Touch::Phase::Began
                    : e.type == SDL_FINGERUP ? engine::Touch::Phase::Ended
                                             : engine::Touch::Phase::Moved;
          fingers(world, t, touches);
          break;
        }
        case SDL_KEYDOWN: {
          const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
          using K = interface::InterfaceInput::Key;
          switch (e.key.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
              if (!e.key.repeat) input_.key(world, K::Back, shift);
              break;
            case SDLK_TAB:
              input_.key(world, K::Tab, shift);
              break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
              input_.key(world, K::Enter, shift);
              break;
            case SDLK_SPACE:
              input_.key(world, K::Space, shift);
              break;
            case SDLK_UP:
              input_.key(world, K::Up, shift);
              break;
            case SDLK_DOWN:
              input_.key(world, K::Down, shift);
              break;
            case SDLK_PAGEUP:
              input_.key(world, K::PageUp, shift);
              break;
            case SDLK_PAGEDOWN:
              input_.key(world, K::PageDown, shift);
              break;
            case SDLK_HOME:
              input_.key(world, K::Home, shift);
              break;
            case SDLK_END:
              input_.key(world, K::End, shift);
              break;
            default:
              break;
          }
          break;
        }
        default:
          break;
      }
    }
    if (!touches.empty()) input_.touches(std::move(touches));
  }

 private:
  // Touch screen fingers: the touches of the frame, ordered by id with the first finger first,
  // and the first finger also as the interface's pointer, so a tap presses a control.
  void fingers(engine::World& world, engine::Touch t, std::vector<engine::Touch>& touches) {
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

  using Clock = std::chrono::steady_clock;
  static double ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  }
  WindowOptions options_;
  // Paced: frames at the display's refresh or 60 a second, none while nothing moves. A script's
  // frames are the script's: each drawn, none waited for.
  bool paced_;
  std::uint64_t drawn_ = 0;  // the digest of the last frame drawn
  int quietFrames_ = 0;      // frames in a row that would have drawn the same
  int inputs_ = 0;           // the window's events since the last frame
  bool exposed_ = false;     // the display lost what the window showed
  long framesDrawn_ = 0;
  Clock::time_point lastPaced_{}, lastSwap_{};
  bool havePaced_ = false, haveSwap_ = false;
  bool refreshIgnored_ = false;  // a swap came back sooner than a refresh
  std::vector<double> frameMs_;
  double firstFrameMs_ = -1.0, lastLoadMs_ = -1.0;
  Clock::time_point lastPresent_{}, loadFrom_{}, frameStart_{Clock::now()};
  bool havePresent_ = false, loadPending_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  int samples_ = 0;
  interface::LoadedFonts fonts_;
  std::unique_ptr<interface::FontMeasure> measure_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<interface::InterfacePass> pass_;
  interface::InterfaceInput input_;
  std::unique_ptr<platform::SdlAudio> audio_;
  std::unique_ptr<platform::LinkOpener> opener_;
  std::unique_ptr<platform::DesktopApplication> application_;
  std::unique_ptr<platform::DesktopBridge> bridge_;
  std::unique_ptr<platform::HouseAds> ads_;
  std::unique_ptr<platform::HousePrimary> primary_;
  std::unique_ptr<platform::HouseSecondary> secondary_;
  drive::Driver* driver_ = nullptr;
  engine::World* shown_ = nullptr;      // the world the last frame drew
  std::vector<std::string> expecting_;  // the content's scenes, read ahead one a frame
  std::size_t nextExpected_ = 0;
  bool expectListed_ = false;
  double clock_ = 0.0;
  std::string notice_;
  double noticeUntil_ = -1.0;
  bool closed_ = false;
  int firstFinger_ = -1;
  std::vector<std::string> shots_;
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
  if (render::tracing()) {
    render::traceLine("main", std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - processStart())
                                  .count());
  }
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
        std::cerr << "orrery: --size takes WxH, such as 1280x720 or 720x1280\n";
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

  WindowHost host(o);
  std::string error;
  if (!host.open(error)) {
    std::cerr << "orrery: " << error << "\n";
    return 1;
  }
  drive::Options dopt;
  dopt.content = o.content;
  dopt.assets = o.assets;
  dopt.settings = o.settings ? *o.settings : settingsPath();
  render::TraceSection driverTrace("driver");
  // The window's own fonts measure the interface's texts: the driver needs none of its own.
  dopt.fonts = false;
  drive::Driver driver(dopt, std::cout, std::cerr);
  host.attach(driver);

  if (o.script) {
    std::ifstream in(*o.script);
    if (!in) {
      std::cerr << "orrery: cannot read script " << *o.script << ": " << std::strerror(errno)
                << "\n";
      return 2;
    }
    const int status = driver.run(in);
    if (!o.stay || status != 0 || !driver.running()) return status;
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
  while (!host.closed() && !host.quitRequested()) {
    const auto now = Clock::now();
    float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
    // The frame after a rest is an ordinary frame's time: the behaviours scale turns and drags
    // by it, and the time slept has passed for the delayed calls already.
    if (rested) dt = static_cast<float>(kFramePeriodMs / 1000.0);
    last = now;
    engine::World& world = driver.world();
    host.input().fill(world, driver.pendingTouches, dt);
    driver.runFrame(dt, [&](engine::World& w) { host.input().pressControls(w); });
    // An interactive session keeps no event history: nothing prints it.
    driver.log().take();
    const double slept = host.rest(driver.world());
    rested = slept > 0.0;
    if (rested) {
      driver.world().passTime(slept);
      last = Clock::now();
    }
    if (render::tracingFrames() && Clock::now() - second >= std::chrono::seconds(1)) {
      const auto said = Clock::now();
      std::fprintf(stderr, "orrery: %ld frames drawn in %.3f s\n", host.framesDrawn() - drawnBefore,
                   std::chrono::duration<double>(said - second).count());
      second = said;
      drawnBefore = host.framesDrawn();
    }
  }
  return 0;
}

}  // namespace app
