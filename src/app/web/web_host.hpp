#pragma once

#include <emscripten/html5.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/drive/driver.hpp"
#include "interface/font_measure.hpp"
#include "interface/interface_input.hpp"
#include "interface/interface_pass.hpp"
#include "platform/common/house_ads.hpp"
#include "platform/web/local_settings.hpp"
#include "platform/web/web_app.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/web/web_bridge.hpp"
#include "render/renderer.hpp"

namespace platform {

// The app in a browser page: a canvas filling the page at the device's pixel ratio, a WebGL 2
// context for the shared renderer and interface, the page's pointer, touch, wheel and key
// events into the interface's input (as the desktop window maps its own), and the browser's
// services (Web Audio, localStorage, tabs, the share sheet) for the engine. It is the driver's
// host, so the driver's commands run against the live page as they do against a window.
class WebHost : public drive::Host {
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
  void attach(drive::Driver& driver);

  // The canvas's drawing buffer follows its size on the page and the pixel ratio; the
  // driver's screen size follows the canvas. Called before each frame.
  void fitCanvas(drive::Driver& driver);

  // ---- drive::Host ----
  void configure(engine::Platform& platform) override;
  void sceneReady(engine::World& world) override;
  void present(engine::World& world) override;
  bool screenshot(const std::string& path, std::string& error) override;
  glm::ivec2 screenSize() const override;
  bool contactSheet(const std::string& path, std::string& error) override;
  // The page measures its frames itself (Module.frameTimes()); the driver's `timing` says so.
  drive::Json timing() override {
    return drive::Json{{"frames", nullptr}, {"see", "Module.frameTimes()"}};
  }

  bool quitRequested() const { return application_ && application_->quitRequested(); }
  interface::InterfaceInput& input() {
    return input_;
  }
  // The browser's back gesture, as the back key.
  void back();
  // The shared link is on the clipboard.
  void copied();

  // Called when the page has something for the app (an event, a resize): the page's loop asks
  // the browser for a frame again.
  void setWake(std::function<void()> wake) { wake_ = std::move(wake); }
  // Frames of the driver's commands (the page's Module.drive) are each drawn, as a script's.
  void setScripted(bool scripted) { scripted_ = scripted; }
  // Whether the next frame may show something new: false once a few frames in a row would have
  // drawn what the last drawn one showed, no event came and nothing of the page's own fades.
  bool moving() const;
  // The host's clock goes on while the page asks for no frames.
  void passTime(double seconds) { clock_ += seconds; }

 private:
  // A browser event waiting for the next frame, in drawable pixels from the bottom-left.
  struct Event {
    enum class Kind { Down, Move, Up, Wheel, Pinch, Key, Touch } kind;
    glm::vec2 at{0.0f};
    float amount = 0.0f;  // wheel lines, pinch factor
    interface::InterfaceInput::Key key = interface::InterfaceInput::Key::Back;
    bool shift = false;
    engine::Touch touch;
  };

  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL onWheel(int type, const EmscriptenWheelEvent* e, void* self);
  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL onContextLost(int type, const void* reserved, void* self);
  void listen();
  glm::vec2 at(double cssX, double cssY) const;
  void pump(engine::World& world);
  void push(const Event& e);
  std::uint64_t digest(const engine::World& world) const;
  void fingers(engine::World& world, engine::Touch t, std::vector<engine::Touch>& touches);

  Options options_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl_ = 0;
  glm::ivec2 drawable_{1, 1};
  glm::dvec2 css_{1.0, 1.0};
  interface::LoadedFonts fonts_;
  std::unique_ptr<interface::FontMeasure> measure_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<interface::InterfacePass> pass_;
  interface::InterfaceInput input_;
  std::unique_ptr<WebAudio> audio_;
  std::unique_ptr<LocalSettings> settings_;
  std::unique_ptr<WebApplication> application_;
  std::unique_ptr<WebBridge> bridge_;
  std::unique_ptr<HouseAds> ads_;
  std::unique_ptr<HousePrimary> primary_;
  std::unique_ptr<HouseSecondary> secondary_;
  drive::Driver* driver_ = nullptr;
  std::vector<Event> events_;
  std::map<int, glm::vec2> touchAt_;  // where each finger was last seen
  double clock_ = 0.0;
  std::string notice_;
  double noticeUntil_ = -1.0;
  int firstFinger_ = -1;
  bool lost_ = false;
  std::function<void()> wake_;
  bool scripted_ = false;
  bool drew_ = false;
  std::uint64_t drawn_ = 0;  // the digest of the last frame drawn
  int quietFrames_ = 0;      // frames in a row that would have drawn the same
  int inputs_ = 0;           // the page's events since the last frame
  std::vector<std::string> shots_;
};

}  // namespace platform
