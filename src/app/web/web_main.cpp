// The app in a browser page. The page (web/index.html) loads the packed content and assets
// into the file system at /content and /assets, then runs main, which opens the WebGL context,
// starts the main menu and hands the frames to the browser's animation loop. A few functions
// are exported to the page: the back gesture, the clipboard's answer, the driver's commands
// (Module.layout() in the page is `layout`) and the frame times. Frames are asked of the browser
// only while something on the screen moves; an event, a command or a delayed call falling due
// asks again.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/drive/driver.hpp"
#include "app/web/web_host.hpp"
#include "engine/world.hpp"
#include "platform/web/browser.hpp"

#ifndef ORRERY_PACKAGE_ID
#define ORRERY_PACKAGE_ID "com.orrery.solarsystem"
#endif

namespace {

// Frame times over the last few seconds: between the browser's frames, and spent in ours.
class FrameTimes {
 public:
  void add(double intervalMs, double workMs) {
    interval_[next_] = intervalMs;
    work_[next_] = workMs;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
    ++total_;
  }
  std::string json(float sceneScale, bool sceneSamples, std::uint64_t modelsRefreshed) const {
    double interval = 0.0, work = 0.0, worst = 0.0;
    for (std::size_t i = 0; i < count_; ++i) {
      interval += interval_[i];
      work += work_[i];
      worst = std::max(worst, work_[i]);
    }
    const double n = count_ ? static_cast<double>(count_) : 1.0;
    std::ostringstream out;
    out << "{\"frames\":" << total_ << ",\"intervalMs\":" << interval / n
        << ",\"workMs\":" << work / n << ",\"worstWorkMs\":" << worst
        << ",\"sceneScale\":" << sceneScale
        << ",\"sceneSamples\":" << (sceneSamples ? "true" : "false")
        << ",\"modelsRefreshed\":" << modelsRefreshed << "}";
    return out.str();
  }

 private:
  static constexpr std::size_t kFrames = 180;
  std::array<double, kFrames> interval_{}, work_{};
  std::size_t next_ = 0, count_ = 0;
  long total_ = 0;
};

// A frame's time after the page asked for none: the behaviours scale turns and drags by it.
constexpr float kRestedFrame = 1.0f / 60.0f;

struct App {
  std::ostringstream out;  // what the driver's commands print, for the page
  std::unique_ptr<app::WebHost> host;
  std::unique_ptr<drive::Driver> driver;
  FrameTimes times;
  double last = 0.0;
  bool first = true;
  bool asked = false;   // a frame is asked of the browser
  bool rested = false;  // the last frame asked for no other
  bool quit = false;
  long wakeTimer = 0;  // the timeout that asks for a frame when a delayed call falls due
  std::string reply;
};

App* page = nullptr;

EM_BOOL tick(double, void*);

void ask() {
  if (!page || page->asked || page->quit) return;
  page->asked = true;
  emscripten_request_animation_frame(tick, nullptr);
}

void frame() {
  const double now = emscripten_get_now();
  float dt =
      page->last > 0.0 ? std::min(0.1f, static_cast<float>((now - page->last) / 1000.0)) : 0.0f;
  const double interval = page->last > 0.0 ? now - page->last : 0.0;
  page->last = now;
  try {
    page->host->fitCanvas();
    if (page->rested) {
      // The time the page rested has passed for the delayed calls; the frame is an ordinary one.
      const double slept = std::max(0.0, interval / 1000.0 - kRestedFrame);
      page->driver->world().passTime(slept);
      page->host->core().passTime(slept);
      dt = kRestedFrame;
      page->rested = false;
    }
    page->host->core().frame(dt);
  } catch (const std::exception& e) {
    std::cerr << "orrery: " << e.what() << "\n";
  }
  page->times.add(interval, emscripten_get_now() - now);
  if (page->first) {
    page->first = false;
    orrery_page_ready();
  }
  if (page->host->quitRequested()) {
    page->quit = true;
    page->host->stop();
    orrery_page_quit();
  }
}

EM_BOOL tick(double, void*) {
  page->asked = false;
  if (page->quit) return EM_FALSE;
  frame();
  if (page->quit) return EM_FALSE;
  if (page->wakeTimer) {
    emscripten_clear_timeout(page->wakeTimer);
    page->wakeTimer = 0;
  }
  if (page->host->core().moving()) {
    ask();
    return EM_FALSE;
  }
  page->rested = true;
  const auto due = page->driver->running() ? page->driver->world().nextCallIn() : std::nullopt;
  if (due) {
    page->wakeTimer = emscripten_set_timeout(
        [](void*) {
          page->wakeTimer = 0;
          ask();
        },
        *due * 1000.0, nullptr);
  }
  return EM_FALSE;
}

EM_BOOL resized(int, const EmscriptenUiEvent*, void*) {
  ask();
  return EM_FALSE;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void orrery_web_back() {
  if (page && page->host) page->host->back();
}

// The page has put files into the assets folder (maps, streamed after the first frame);
// `last` once every package has come or failed.
EMSCRIPTEN_KEEPALIVE void orrery_web_files_arrived(int last) {
  if (page && page->host) page->host->core().filesArrived(last != 0);
}

EMSCRIPTEN_KEEPALIVE void orrery_web_copied() {
  if (page && page->host) page->host->copied();
}

// Runs one driver command against the live page and gives what it printed: one JSON line per
// printed object, or {"error":"..."} when the command cannot be carried out.
EMSCRIPTEN_KEEPALIVE const char* orrery_web_command(const char* line) {
  if (!page || !page->driver) return "{\"error\":\"the app is not running\"}";
  page->out.str("");
  page->host->core().setScripted(true);
  try {
    page->driver->execute(line ? line : "");
    page->reply = page->out.str();
  } catch (const std::exception& e) {
    page->reply = drive::Json{{"error", e.what()}}.dump();
  }
  page->host->core().setScripted(false);
  ask();  // what the command changed is drawn by the page's own frames after it
  return page->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orrery_web_frame_times() {
  if (!page) return "{}";
  if (page->host) {
    const auto& core = page->host->core();
    page->reply = page->times.json(core.sceneScale(), core.sceneSamples(),
                                   core.renderStats().modelsRefreshed);
  } else {
    page->reply = page->times.json(1.0f, true, 0);
  }
  return page->reply.c_str();
}
}

int main() {
  page = new App;
  app::WebHost::Options options;
  options.packageId = ORRERY_PACKAGE_ID;
  page->host = std::make_unique<app::WebHost>(options);
  std::string error;
  if (!page->host->open(error)) {
    std::cerr << "orrery: " << error << "\n";
    orrery_page_fail(error.c_str());
    return 1;
  }
  drive::Options dopt;
  dopt.content = options.content;
  dopt.assets = options.assets;
  dopt.fonts = false;  // the host measures texts with the fonts it draws with
  dopt.packageId = options.packageId;
  page->driver = std::make_unique<drive::Driver>(dopt, page->out, std::cerr);
  page->host->core().attach(*page->driver);
  try {
    page->host->fitCanvas();
    page->driver->execute("start MainMenuFinal");
  } catch (const std::exception& e) {
    std::cerr << "orrery: " << e.what() << "\n";
    page->host->stop();
    orrery_page_fail(e.what());
    return 1;
  }
  page->host->core().setWake(ask);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, resized);
  ask();
  // The page's frames and events keep the app running after main returns.
  emscripten_exit_with_live_runtime();
  return 0;
}
