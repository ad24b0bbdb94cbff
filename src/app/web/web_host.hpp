#pragma once

#include <emscripten/html5.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/host/host_core.hpp"
#include "app/host/native_screen.hpp"
#include "platform/web/local_settings.hpp"
#include "platform/web/web_app.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/web/web_bridge.hpp"

namespace app {

// The app in a browser page: a canvas filling the page at the device's pixel ratio (at most 2), a
// WebGL 2 context the host core draws in, the page's pointer, touch, wheel and key events as the
// core's, and the browser's services (Web Audio, localStorage, tabs, the share sheet) for the
// engine.
class WebHost : public NativeScreen {
 public:
  struct Options {
    std::string canvas = "#canvas";  // the canvas element, as a CSS selector
    std::filesystem::path content = "/content";
    std::filesystem::path assets = "/assets";
    std::string packageId;
  };
  explicit WebHost(Options options);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Makes the context and everything drawn with it; false with `error` in one line.
  bool open(std::string& error);
  HostCore& core() { return core_; }

  // The canvas's drawing buffer follows its size on the page and the pixel ratio; the
  // driver's screen size follows the canvas. Called before each frame.
  void fitCanvas();

  bool quitRequested() const { return application_ && application_->quitRequested(); }
  // The app has stopped (it quit, lost its context or met a fault): the page's keys are the
  // page's again, for its own buttons.
  void stop() { stopped_ = true; }
  bool stopped() const { return stopped_; }
  // The browser's back gesture, as the back key.
  void back();
  // The shared link is on the clipboard.
  void copied();

  // ---- NativeScreen ----
  glm::ivec2 drawableSize() const override { return drawable_; }
  float pixelRatio() const override {
    return css_.x > 0.0 ? static_cast<float>(drawable_.x / css_.x) : 1.0f;
  }
  void configure(engine::Platform& platform) override;
  // The page measures its frames itself (Module.frameTimes()); the driver's `timing` says so.
  std::optional<drive::Json> timing() override {
    return drive::Json{{"frames", nullptr}, {"see", "Module.frameTimes()"}};
  }

 private:
  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL onWheel(int type, const EmscriptenWheelEvent* e, void* self);
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL onContextLost(int type, const void* reserved, void* self);
  void listen();
  glm::vec2 at(double cssX, double cssY) const;

  Options options_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl_ = 0;
  glm::ivec2 drawable_{1, 1};
  glm::dvec2 css_{1.0, 1.0};
  std::unique_ptr<platform::WebAudio> audio_;
  std::unique_ptr<platform::LocalSettings> settings_;
  std::unique_ptr<platform::WebApplication> application_;
  std::unique_ptr<platform::WebBridge> bridge_;
  std::map<int, glm::vec2> touchAt_;  // where each finger was last seen
  bool stopped_ = false;
  HostCore core_;
};

}  // namespace app
