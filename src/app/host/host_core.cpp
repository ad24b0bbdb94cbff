// The frames of a host with a screen: what the renderer and the interface are made of, when a
// frame is drawn, when the host may rest, and what it measured.
#include "app/host/host_core.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "app/host/png.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "interface/interface_pass.hpp"
#include "interface/screen_digest.hpp"
#include "platform/common/house_ads.hpp"
#include "platform/common/user_folders.hpp"
#include "render/gl.hpp"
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
// How long a notice stays.
constexpr double kNoticeSeconds = 2.5;

// The clock's reading as static initialisation ran, before main.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

}  // namespace

HostCore::HostCore(Options options, NativeScreen& screen)
    : options_(std::move(options)), screen_(screen) {
  options_.render.assets = options_.assets;
  options_.render.content = options_.content;
}

HostCore::~HostCore() {
  close();
}

std::filesystem::path HostCore::settingsPath() {
  std::string warning;
  auto path = platform::defaultSettingsPath(&warning);
  // Said once a run, however often the path is asked for.
  static bool warned = false;
  if (!warning.empty() && !warned) {
    warned = true;
    std::fprintf(stderr, "orrery: warning: %s\n", warning.c_str());
  }
  return path;
}

std::filesystem::path HostCore::cachePath() {
  return platform::defaultCachePath();
}

std::chrono::steady_clock::time_point HostCore::processStart() {
  return kProcessStart;
}

double HostCore::ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

bool HostCore::prepare(std::string& error) {
  if (!options_.draws) return true;
  try {
    std::string fontError;
    fonts_ = interface::loadFonts(options_.assets.string(), fontError);
    if (!fonts_.set.regular) {
      error = fontError + options_.fontsHint;
      return false;
    }
    renderer_ = std::make_unique<render::Renderer>(options_.render);
    if (options_.preload) renderer_->preload(fonts_.set);
  } catch (const std::exception& e) {
    renderer_.reset();
    fonts_ = {};
    error = std::string("cannot start: ") + e.what();
    return false;
  }
  return true;
}

bool HostCore::open(std::string& error, int samples) {
  if (options_.draws) {
    if (!fonts_.set.regular || !renderer_) {
      if (!prepare(error)) return false;
    }
    measure_ = std::make_unique<interface::FontMeasure>(fonts_.set);
    if (samples >= 0) renderer_->setSamples(samples);
    {
      render::TraceSection t("renderer init");
      if (!renderer_->init(fonts_.set, error)) return false;
    }
    pass_ = std::make_unique<interface::InterfacePass>(*renderer_, fonts_.set, options_.content);
  }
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

void HostCore::close() {
  pass_.reset();
  renderer_.reset();
}

void HostCore::attach(drive::Driver& driver) {
  driver_ = &driver;
  if (measure_) driver.setMeasure(measure_.get());
  driver.setHost(this);
}

void HostCore::notice(const std::string& text) {
  notice_ = text;
  noticeUntil_ = clock_ + kNoticeSeconds;
  if (wake_) wake_();
}

void HostCore::filesArrived(bool last) {
  if (!renderer_) return;
  renderer_->filesArrived(last);
  arriving_ = true;
  exposed_ = true;
  if (wake_) wake_();
}

render::Stats HostCore::renderStats() const {
  return renderer_ ? renderer_->stats() : render::Stats{};
}

void HostCore::frame(float dt) {
  if (!driver_) return;
  engine::World& world = driver_->world();
  input_.fill(world, driver_->pendingTouches, dt);
  driver_->runFrame(dt, [this](engine::World& w) { input_.pressControls(w); });
  // An interactive session keeps no event history: nothing prints it.
  driver_->log().take();
}

bool HostCore::moving() const {
  if (suspended_) return false;
  if (!events_.empty() || quietFrames_ < interface::kQuietFramesBeforeRest) return true;
  return interface::awaitsTheClock(overlays());
}

double HostCore::rest(const engine::World& world) {
  if (!options_.ownsPacing || options_.scripted || closed_ || moving()) return 0.0;
  int timeout = kLongestRestMs;
  if (const auto due = world.nextCallIn()) {
    timeout = std::min(timeout, static_cast<int>(std::ceil(*due * 1000.0)));
  }
  if (timeout <= 0) return 0.0;
  const auto from = Clock::now();
  screen_.wait(timeout);
  const double slept = ms(from, Clock::now()) / 1000.0;
  clock_ += slept;
  rested_ = true;
  if (render::tracingFrames()) std::fprintf(stderr, "orrery: rest %.1f ms\n", slept * 1000.0);
  return slept;
}

// ---- drive::Host ----

void HostCore::configure(engine::Platform& p) {
  screen_.configure(p);
  p.adPrimary = primary_.get();
  p.adSecondary = secondary_.get();
  p.interstitial = ads_.get();
}

void HostCore::frameBegins() {
  frameStart_ = Clock::now();
}

void HostCore::sceneReady(engine::World& world) {
  // A load is timed from the start of the frame it took effect in (the frame of the press)
  // to the end of the swap that first shows the new scene.
  loadPending_ = true;
  loadFrom_ = frameStart_;
  // A new run's world takes the place of the one the last frame drew, which is gone.
  shown_ = &world;
  input_.sceneChanged();
  if (!renderer_) return;
  if (render::tracing()) render::traceLine("scene made", ms(processStart(), Clock::now()));
  render::TraceSection t("scene prepare");
  if (options_.prepareAhead) {
    renderer_->prepareShown(world);
  } else {
    renderer_->prepare(world);
  }
  pass_->sceneChanged();
}

void HostCore::present(engine::World& world) {
  render::TraceSection presentTrace(firstFrameMs_ < 0.0 ? "first present" : "present");
  clock_ += world.deltaTime();
  screen_.tick();
  screen_.poll(*this);
  pump(world);
  if (!renderer_ || suspended_) {
    lastSkipped_ = true;
    return;
  }
  // What the scene may show later is made a little at a time, before the frame is drawn
  // (a still may be drawn in the window's framebuffer, which the frame then clears); not
  // before the first frame of a scene, which is shown as soon as it can be.
  bool preparing = false;
  if (options_.prepareAhead && !loadPending_) {
    preparing = renderer_->prepareMore(kPreparationMs);
    if (havePresent_) expectNextScene();
  } else if (arriving_) {
    // Maps that arrived are taken between frames however the scene was made.
    preparing = arriving_ = renderer_->prepareMore(kPreparationMs);
  }
  // A screen of the reader's own (not a script's) draws only what differs from its last frame,
  // and rests once nothing has moved for a few frames.
  const bool paced = !options_.scripted;
  if (paced) {
    const std::uint64_t shows = digest(world);
    const bool changed = !havePresent_ || loadPending_ || preparing || exposed_ || shows != drawn_;
    exposed_ = false;
    quietFrames_ = changed || inputs_ > 0 ? 0 : quietFrames_ + 1;
    inputs_ = 0;
    if (!changed) {
      lastSkipped_ = true;
      if (options_.ownsPacing) pace(false);
      return;
    }
    drawn_ = shows;
  } else {
    quietFrames_ = 0;
    inputs_ = 0;
  }
  drawFrame(world);
  // The time a frame takes to be seen is measured to the end of its swap; a software
  // renderer finishes there.
  const auto now = Clock::now();
  if (havePresent_) frameMs_.push_back(ms(lastPresent_, now));
  // Only the frames a reader's screen draws one after the other tell how fast it draws: not a
  // script's, not the first after a rest or a frame that drew nothing, not a scene's load nor
  // the preparation after it.
  if (paced && havePresent_ && !lastSkipped_ && !rested_ && !loadPending_ && !preparing) {
    sceneScale_.frame(ms(lastPresent_, now));
  }
  lastSkipped_ = false;
  rested_ = false;
  if (firstFrameMs_ < 0.0) {
    firstFrameMs_ = ms(processStart(), now);
    screen_.firstShown();
  }
  if (loadPending_) {
    lastLoadMs_ = ms(loadFrom_, now);
    loadPending_ = false;
  }
  lastPresent_ = now;
  havePresent_ = true;
  shown_ = &world;
  if (frameMs_.size() > 100000) frameMs_.clear();  // a long session keeps no endless record
  if (paced && options_.ownsPacing) pace(true);
}

std::uint64_t HostCore::digest(const engine::World& world) const {
  return interface::screenDigest(world, input_, overlays(), *renderer_, screenSize());
}

interface::Overlays HostCore::overlays() const {
  interface::Overlays o;
  o.notice = clock_ < noticeUntil_;
  if (ads_) {
    o.card = ads_->showing();
    o.cardCloseShown = ads_->closeShown();
    o.banner = ads_->bannerShown();
  }
  return o;
}

// Holds frames to 60 a second once a swap has returned sooner than the display could have
// refreshed (the driver ignores the swap interval), and a frame that drew nothing always.
void HostCore::pace(bool swapped) {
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

// One scene of the content a frame, once the first is shown: read (the library keeps it, so
// that loading it reads no file), and its models' programs queued to be warmed.
void HostCore::expectNextScene() {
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

// Draws the world and the interface over it, and has the host show it.
void HostCore::drawFrame(engine::World& world, Shot* shot) {
  const glm::ivec2 size = screen_.drawableSize();
  // With ORRERY_TRACE_FRAMES each frame waits for its scene and its interface to be drawn and
  // says what each took, from the end of the last swap.
  const bool parts = render::tracingFrames();
  const auto begun = Clock::now();
  renderer_->setSceneScale(sceneScale_.scale(), sceneScale_.multisampled());
  renderer_->beginFrame(size.x, size.y);
  renderer_->drawScene(world);
  if (parts) glFinish();
  const auto scene = Clock::now();
  interface::InterfacePass::State state = input_.state();
  if (clock_ < noticeUntil_) {
    state.notice = notice_;
    state.noticeOpacity = std::min(1.0f, static_cast<float>(noticeUntil_ - clock_) * 2.0f);
  }
  pass_->draw(world, state);
  if (ads_->bannerShown() && !ads_->showing()) pass_->drawBanner(world);
  const auto built = Clock::now();
  renderer_->endFrame();
  if (parts) glFinish();
  const auto drawn = Clock::now();
  if (shot) {
    // The window may shrink while the frame is drawn; no more than it holds now is read.
    const glm::ivec2 now = screen_.drawableSize();
    shot->pixels = renderer_->readPixels(shot->width, shot->height, std::min(size.x, now.x),
                                         std::min(size.y, now.y));
  }
  screen_.show();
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

bool HostCore::screenshot(const std::string& path, std::string& error) {
  if (!renderer_) {
    error = "this host draws nothing to read";
    return false;
  }
  // A screenshot shows the scene as prepared: maps and pictures still on their way are
  // waited for. The frame is drawn again at the drawable's size now (the window may have
  // changed since the last one) and read before it is shown.
  if (options_.prepareAhead && shown_) renderer_->settle();
  screen_.catchUp();
  Shot shot;
  if (shown_ && !suspended_) {
    drawFrame(*shown_, &shot);
  } else {
    const glm::ivec2 now = screen_.drawableSize();
    shot.pixels = renderer_->readPixels(shot.width, shot.height, now.x, now.y);
  }
  if (shot.width <= 0 || shot.height <= 0) {
    error = "the window has no size to read (is it minimised?)";
    return false;
  }
  if (!writePng(path, shot.pixels, shot.width, shot.height, error)) return false;
  shots_.push_back(path);
  return true;
}

glm::ivec2 HostCore::screenSize() const {
  const glm::ivec2 size = screen_.drawableSize();
  return {std::max(1, size.x), std::max(1, size.y)};
}

float HostCore::pixelRatio() const {
  const float ratio = screen_.pixelRatio();
  return std::isfinite(ratio) && ratio > 0.0f ? ratio : 1.0f;
}

bool HostCore::contactSheet(const std::string& path, std::string& error) {
  return writeContactSheet(path, shots_, 4, 480, error);
}

drive::Json HostCore::timing() {
  if (auto own = screen_.timing()) {
    (*own)["sceneScale"] = sceneScale_.scale();
    (*own)["sceneSamples"] = sceneScale_.multisampled();
    return *own;
  }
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
  t["sceneScale"] = sceneScale_.scale();
  t["sceneSamples"] = sceneScale_.multisampled();
  if (lastLoadMs_ >= 0.0) t["sceneLoadMs"] = lastLoadMs_;
  lastLoadMs_ = -1.0;
  return t;
}

drive::Json HostCore::houseCard() {
  const platform::HouseCard* card = ads_ ? ads_->showing() : nullptr;
  if (!card) return nullptr;
  return drive::Json{{"topic", card->topic},
                     {"title", card->title},
                     {"text", card->text},
                     {"closeShown", ads_->closeShown()}};
}

}  // namespace app
