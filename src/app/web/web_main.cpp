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
#include "engine/world.hpp"
#include "platform/web/browser.hpp"
#include "platform/web/web_host.hpp"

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
  std::string json() const {
    double interval = 0.0, work = 0.0, worst = 0.0;
    for (std::size_t i = 0; i < count_; ++i) {
      interval += interval_[i];
      work += work_[i];
      worst = std::max(worst, work_[i]);
    }
    const double n = count_ ? static_cast<double>(count_) : 1.0;
    std::ostringstream out;
    out << "{\"frames\":" << total_ << ",\"intervalMs\":" << interval / n
        << ",\"workMs\":" << work / n << ",\"worstWorkMs\":" << worst << "}";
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
  std::unique_ptr<platform::WebHost> host;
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

App* app = nullptr;

EM_BOOL tick(double, void*);

void ask() {
  if (!app || app->asked || app->quit) return;
  app->asked = true;
  emscripten_request_animation_frame(tick, nullptr);
}

void frame() {
  const double now = emscripten_get_now();
  float dt =
      app->last > 0.0 ? std::min(0.1f, static_cast<float>((now - app->last) / 1000.0)) : 0.0f;
  const double interval = app->last > 0.0 ? now - app->last : 0.0;
  app->last = now;
  try {
    app->host->fitCanvas(*app->driver);
    engine::World& world = app->driver->world();
    if (app->rested) {
      // The time the page rested has passed for the delayed calls; the frame is an ordinary one.
      const double slept = std::max(0.0, interval / 1000.0 - kRestedFrame);
      world.passTime(slept);
      app->host->passTime(slept);
      dt = kRestedFrame;
      app->rested = false;
    }
    app->host->input().fill(world, app->driver->pendingTouches, dt);
    app->driver->runFrame(dt, [](engine::World& w) { app->host->input().pressControls(w); });
    // An interactive session keeps no event history: nothing prints it.
    app->driver->log().take();
  } catch (const std::exception& e) {
    std::cerr << "orrery: " << e.what() << "\n";
  }
  app->times.add(interval, emscripten_get_now() - now);
  if (app->first) {
    app->first = false;
    orrery_page_ready();
  }
  if (app->host->quitRequested()) {
    app->quit = true;
    orrery_page_quit();
  }
}

EM_BOOL tick(double, void*) {
  app->asked = false;
  if (app->quit) return EM_FALSE;
  frame();
  if (app->quit) return EM_FALSE;
  if (app->wakeTimer) {
    emscripten_clear_timeout(app->wakeTimer);
    app->wakeTimer = 0;
  }
  if (app->host->moving()) {
    ask();
    return EM_FALSE;
  }
  app->rested = true;
  const auto due = app->driver->running() ? app->driver->world().nextCallIn() : std::nullopt;
  if (due) {
    app->wakeTimer = emscripten_set_timeout(
        [](void*) {
          app->wakeTimer = 0;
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
  if (app && app->host) app->host->back();
}

EMSCRIPTEN_KEEPALIVE void orrery_web_copied() {
  if (app && app->host) app->host->copied();
}

// Runs one driver command against the live page and gives what it printed: one JSON line per
// printed object, or {"error":"..."} when the command cannot be carried out.
EMSCRIPTEN_KEEPALIVE const char* orrery_web_command(const char* line) {
  if (!app || !app->driver) return "{\"error\":\"the app is not running\"}";
  app->out.str("");
  app->host->setScripted(true);
  try {
    app->driver->execute(line ? line : "");
    app->reply = app->out.str();
  } catch (const std::exception& e) {
    app->reply = drive::Json{{"error", e.what()}}.dump();
  }
  app->host->setScripted(false);
  ask();  // what the command changed is drawn by the page's own frames after it
  return app->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orrery_web_frame_times() {
  if (!app) return "{}";
  app->reply = app->times.json();
  return app->reply.c_str();
}
}

int main() {
  app = new App;
  platform::WebHost::Options options;
  options.packageId = ORRERY_PACKAGE_ID;
  app->host = std::make_unique<platform::WebHost>(options);
  std::string error;
  if (!app->host->open(error)) {
    std::cerr << "orrery: " << error << "\n";
    orrery_page_fail(error.c_str());
    return 1;
  }
  drive::Options dopt;
  dopt.content = options.content;
  dopt.assets = options.assets;
  dopt.fonts = false;  // the host measures texts with the fonts it draws with
  dopt.packageId = options.packageId;
  app->driver = std::make_unique<drive::Driver>(dopt, app->out, std::cerr);
  app->host->attach(*app->driver);
  try {
    app->host->fitCanvas(*app->driver);
    app->driver->execute("start MainMenuFinal");
  } catch (const std::exception& e) {
    std::cerr << "orrery: " << e.what() << "\n";
    orrery_page_fail(e.what());
    return 1;
  }
  app->host->setWake(ask);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, resized);
  ask();
  // The page's frames and events keep the app running after main returns.
  emscripten_exit_with_live_runtime();
  return 0;
}
