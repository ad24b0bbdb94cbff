#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/drive/driver.hpp"
#include "app/host/host_event.hpp"
#include "app/host/native_screen.hpp"
#include "interface/font_measure.hpp"
#include "interface/interface_input.hpp"
#include "interface/screen_digest.hpp"
#include "render/renderer.hpp"
#include "render/scene_scale.hpp"

namespace interface {
class InterfacePass;
}
namespace platform {
class HouseAds;
class HousePrimary;
class HouseSecondary;
}  // namespace platform

namespace app {

// What every host with a screen does alike, whatever the screen: the renderer and the interface
// drawn over the scene, the interface's input from the host's events (touch screens and
// gestures included), the house cards, the notice, when a frame is drawn and when the host may
// rest, screenshots, and where settings and caches live. A host translates its native events
// into HostEvents and does what only it can (NativeScreen); the core is the driver's host.
class HostCore : public drive::Host {
 public:
  struct Options {
    std::filesystem::path content, assets;
    render::Options render;  // its content and assets are the core's
    // False: nothing drawn and no renderer, with the layout and the interface's input live (for
    // tests of the input, and a host without a screen of its own).
    bool draws = true;
    // The renderer's glyphs and tables made with the fonts, before the context exists.
    bool preload = false;
    // A scene's shown models first and the rest between frames, the content's other scenes
    // read ahead, screenshots waiting for what is on its way; else a scene is made whole as it
    // is loaded.
    bool prepareAhead = false;
    // The core holds frames to 60 a second where the display's refresh does not, and may sleep
    // between frames (rest); a page's frames are paced by its browser.
    bool ownsPacing = false;
    // Every frame drawn, none waited for: a script's frames.
    bool scripted = false;
    bool ads = true;        // false: house clients that never have a card (--no-ads)
    std::string fontsHint;  // said after a font that cannot be read
  };

  HostCore(Options options, NativeScreen& screen);
  ~HostCore() override;
  HostCore(const HostCore&) = delete;
  HostCore& operator=(const HostCore&) = delete;

  // The settings file and the cache folder of a host on a desktop, by the XDG rules.
  static std::filesystem::path settingsPath();
  static std::filesystem::path cachePath();
  // When the process began, for the first frame's time.
  static std::chrono::steady_clock::time_point processStart();

  // The fonts and what of the renderer needs no context; on any thread, before open. False
  // with `error` in one line.
  bool prepare(std::string& error);
  // With the host's context current: the renderer (with `samples` when the context said so),
  // the interface pass, the house cards. False with `error` in one line.
  bool open(std::string& error, int samples = -1);
  // What was drawn with the context goes, before the host destroys it.
  void close();
  void attach(drive::Driver& driver);

  // ---- the host's events ----
  // Input waits for the next frame; resize, focus, suspend, resume, expose and close take
  // effect at once.
  void push(const HostEvent& event);
  // Called as an event arrives or the notice starts: the host asks for a frame again.
  void setWake(std::function<void()> wake) { wake_ = std::move(wake); }
  // A short message at the bottom of the screen for a few seconds.
  void notice(const std::string& text);
  // Files have arrived in the assets folder (a page's maps, streamed after its first frame;
  // `last`: no more will): what the screen draws as stand-ins for them is replaced between the
  // next frames.
  void filesArrived(bool last);
  // What the renderer has made (zeros without one).
  render::Stats renderStats() const;

  // One frame of `dt` seconds: the interface's input into the engine, the engine's frame, its
  // presses, then the drawing (present).
  void frame(float dt);
  // After a frame of a host that rests: when nothing has moved for a few frames and nothing is
  // about to, waits (NativeScreen::wait) for an event or the next delayed call. The seconds
  // waited (0: it did not), which the core's clock has counted.
  double rest(const engine::World& world);
  // Whether the next frame may show something new.
  bool moving() const;
  // The core's clock goes on while the host draws no frames.
  void passTime(double seconds) {
    clock_ += seconds;
    rested_ = true;
  }
  void setScripted(bool scripted) { options_.scripted = scripted; }

  interface::InterfaceInput& input() {
    return input_;
  }
  const platform::HouseAds& ads() const { return *ads_; }
  bool closed() const { return closed_; }
  bool suspended() const { return suspended_; }
  long framesDrawn() const { return framesDrawn_; }
  // Of the drawable's resolution, what the scene is drawn at now: lowered while a reader's
  // frames run late, raised again when they do not (the interface keeps the full resolution).
  float sceneScale() const { return sceneScale_.scale(); }
  bool sceneSamples() const { return sceneScale_.multisampled(); }

  // ---- drive::Host ----
  void configure(engine::Platform& platform) override;
  void frameBegins() override;
  void sceneReady(engine::World& world) override;
  void present(engine::World& world) override;
  bool screenshot(const std::string& path, std::string& error) override;
  glm::ivec2 screenSize() const override;
  float pixelRatio() const override;
  bool contactSheet(const std::string& path, std::string& error) override;
  drive::Json timing() override;
  drive::Json houseCard() override;
  bool closeRequested() const override { return closed_; }

 private:
  using Clock = std::chrono::steady_clock;
  static double ms(Clock::time_point a, Clock::time_point b);
  void pump(engine::World& world);
  void fingers(engine::World& world, engine::Touch t, std::vector<engine::Touch>& touches);
  std::uint64_t digest(const engine::World& world) const;
  interface::Overlays overlays() const;
  void pace(bool swapped);
  void expectNextScene();
  // With `shot`, the frame is read back into it before it is shown: after a swap what the
  // drawable held is gone, and its size may have changed since.
  struct Shot {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
  };
  void drawFrame(engine::World& world, Shot* shot = nullptr);

  Options options_;
  NativeScreen& screen_;
  interface::LoadedFonts fonts_;
  std::unique_ptr<interface::FontMeasure> measure_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<interface::InterfacePass> pass_;
  interface::InterfaceInput input_;
  std::unique_ptr<platform::HouseAds> ads_;
  std::unique_ptr<platform::HousePrimary> primary_;
  std::unique_ptr<platform::HouseSecondary> secondary_;
  drive::Driver* driver_ = nullptr;
  std::function<void()> wake_;

  std::vector<HostEvent> events_;  // input waiting for the next frame
  int firstFinger_ = -1;
  bool closed_ = false;
  bool suspended_ = false;
  bool exposed_ = false;   // the display lost what the screen showed
  bool arriving_ = false;  // files arrived whose maps are still to be taken

  double clock_ = 0.0;
  std::string notice_;
  double noticeUntil_ = -1.0;

  std::uint64_t drawn_ = 0;  // the digest of the last frame drawn
  int quietFrames_ = 0;      // frames in a row that would have drawn the same
  int inputs_ = 0;           // the host's events since the last frame
  long framesDrawn_ = 0;
  Clock::time_point lastPaced_{}, lastSwap_{};
  bool havePaced_ = false, haveSwap_ = false;
  bool refreshIgnored_ = false;  // a swap came back sooner than a refresh
  std::vector<double> frameMs_;
  render::SceneScale sceneScale_;
  bool rested_ = false;      // the host rested since the last frame drawn
  bool lastSkipped_ = true;  // the last present drew nothing (the same as before, suspended)
  double firstFrameMs_ = -1.0, lastLoadMs_ = -1.0;
  Clock::time_point lastPresent_{}, loadFrom_{}, frameStart_{Clock::now()};
  bool havePresent_ = false, loadPending_ = false;
  engine::World* shown_ = nullptr;      // the world the last frame drew
  std::vector<std::string> expecting_;  // the content's scenes, read ahead one a frame
  std::size_t nextExpected_ = 0;
  bool expectListed_ = false;
  std::vector<std::string> shots_;
};

}  // namespace app
