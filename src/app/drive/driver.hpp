#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/drive/commands.hpp"
#include "engine/layout.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "platform/common/house_ads.hpp"
#include "platform/common/settings_file.hpp"
#include "platform/headless/event_log.hpp"
#include "platform/headless/recording.hpp"
#include "platform/headless/recording_bridge.hpp"

namespace drive {

struct Stopped;

using Json = platform::Json;

// Where the build keeps its assets, or where an installed tree keeps them beside the binary.
std::filesystem::path defaultAssets();

struct Options {
  std::filesystem::path content;
  // The build's assets: the texts scenes take from there (the credits) and the fonts that
  // measure the interface's texts (a rough measure without).
  std::filesystem::path assets = defaultAssets();
  // Off for a host that measures the texts with the fonts it draws with (Driver::setMeasure).
  bool fonts = true;
  std::optional<std::filesystem::path> settings;  // none: a fresh temporary file
  std::string packageId;
};

// What a host with a window adds to the driver, so that the same commands run against it: its
// own platform services in each new run, its fonts for the layout, and a frame that is drawn
// and shown. The headless driver has none.
class Host {
 public:
  virtual ~Host() = default;
  // Replaces recording stand-ins with the host's services (audio, ads, links) in a new run.
  virtual void configure(engine::Platform& platform) = 0;
  // A frame begins (or a run, whose scene the next frame shows): a scene made before the next
  // present took effect from here.
  virtual void frameBegins() {}
  // A scene was made: the host prepares what it draws.
  virtual void sceneReady(engine::World& world) = 0;
  // A frame has run and the interface is laid out: the host draws it and takes in its window's
  // events.
  virtual void present(engine::World& world) = 0;
  // Writes what the window shows to a PNG file; false with `error` when it cannot.
  virtual bool screenshot(const std::string& path, std::string& error) = 0;
  // The screen size the window has now.
  virtual glm::ivec2 screenSize() const = 0;
  // Its pixels per logical (CSS) pixel: the interface's unit.
  virtual float pixelRatio() const { return 1.0f; }
  // One image of every screenshot taken so far.
  virtual bool contactSheet(const std::string& path, std::string& error) = 0;
  // What the window measured since the last call: frames shown and their times.
  virtual Json timing() = 0;
  // The house card on the screen, {"topic","title","text","closeShown"}; null when none shows.
  virtual Json houseCard() { return nullptr; }
  // The reader closed the window: a script stops at its next frame.
  virtual bool closeRequested() const { return false; }
};

// The longest line of a script; a longer one ends the script as a bad line. The longest
// commands, a `text` of a whole page, are a few kilobytes.
inline constexpr std::size_t kMaxLineBytes = 1 << 20;

// The headless host of the engine: runs scripts of commands against the real engine, the real
// behaviours and the real content, with recording stand-ins for the platform.
class Driver : public engine::Observer {
 public:
  Driver(Options options, std::ostream& out, std::ostream& err);
  ~Driver() override;

  // Runs a script; returns the exit status (0, or 2 for a bad line).
  int run(std::istream& script);
  // Runs one line; throws DriveError.
  void execute(const std::string& line);

  // ---- what commands use ----
  engine::World& world();
  bool running() const { return world_ != nullptr; }
  // Begins a fresh run, as a new launch of the app, with this scene.
  void newRun(const engine::SceneDesc& scene);
  engine::SceneLibrary& scenes() { return scenes_; }
  platform::EventLog& log() { return log_; }
  platform::SettingsFile& settings() { return *settings_; }
  // The house cards of this run, on the run's clock; none where the host brings its own.
  platform::HouseAds* houseCards() {
    return platform_.interstitial == houseCards_.get() ? houseCards_.get() : nullptr;
  }
  platform::RecordingAudio& audio() { return *audio_; }
  void print(const Json& j);
  void warn(const std::string& message);
  // A window host, when the commands run against a live window (orrery --script).
  Host* host() const { return host_; }
  void setHost(Host* host) { host_ = host; }
  // How texts are measured for the interface layout; a rough measure until fonts are given.
  void setMeasure(engine::TextMeasure* measure) { measure_ = measure ? measure : &rough_; }
  // Lays the interface out for the current screen, as the last frame left the scene.
  void layout();

  // Whether a stop signal came or the window was closed: the next frame throws Stopped.
  bool stopAsked() const;

  // Runs one frame of `dt` seconds; `action` runs at the point of a frame where a command's
  // press or animation event happens.
  void runFrame(float dt, const std::function<void(engine::World&)>& action = {});

  // REFs: "CLASS.slot", "CLASS#K.slot", "CLASS", "CLASS#K", "/A/B".
  engine::Object& object(const std::string& ref);
  const engine::ClassInfo& classNamed(const std::string& name) const;
  // "CLASS" or "CLASS#K": the K-th behaviour of that class in scene order.
  engine::Behaviour& behaviour(const std::string& ref);
  // "CLASS.slot": the behaviour and the slot's declaration.
  std::pair<engine::Behaviour*, const engine::SlotInfo*> slot(const std::string& ref);

  // Driver settings that carry over from run to run.
  float dt = 0.0166667f;
  int screenWidth = 1280;
  int screenHeight = 720;
  float pixelRatio = 1.0f;
  platform::RecordingAdPrimary adPrimary{log_};
  platform::RecordingAdSecondary adSecondary{log_};
  // Touches for the next frame a command runs.
  std::vector<engine::Touch> pendingTouches;
  int musicStarts = 0;
  int line = 0;

  // engine::Observer
  void loadRequested(std::string_view scene) override;
  void loaded(std::string_view scene) override;
  void loadFailed(std::string_view scene, std::string_view why) override;
  void fault(std::string_view in, std::string_view slot, std::string_view what) override;
  void delayedCall(std::string_view op) override;
  void removed(const engine::Object& object) override;
  void pictureChanged(const engine::Object& object, std::string_view picture) override;
  void animatorEnabled(const engine::Object& object, bool enabled) override;
  void musicStarted(const engine::Object& object) override;

 private:
  Options options_;
  std::ostream& out_;
  std::ostream& err_;
  std::filesystem::path tempDir_;
  engine::SceneLibrary scenes_;
  platform::EventLog log_;
  std::unique_ptr<platform::SettingsFile> settings_;
  std::unique_ptr<platform::RecordingAudio> audio_;
  std::unique_ptr<platform::RecordingApplication> app_;
  std::unique_ptr<platform::RecordingBridge> java_;
  std::unique_ptr<platform::HouseAds> houseCards_;
  engine::Platform platform_;
  std::unique_ptr<engine::World> world_;
  Host* host_ = nullptr;
  engine::RoughMeasure rough_;
  std::unique_ptr<struct DriverFonts> fonts_;
  engine::TextMeasure* measure_ = &rough_;
  bool sceneChanged_ = false;

  // What a stopped script says, and its exit status.
  int stopped(const Stopped& s);
};

// Splits a script line into words: spaces separate, double quotes group, a '#' that begins a
// word starts a comment.
std::vector<std::string> splitLine(const std::string& line);

// Reads a script to run: false with `why` (naming the file and the fault, in one line) when it
// is missing, cannot be read, is a folder or is no file.
bool openScript(const std::filesystem::path& path, std::istringstream& in, std::string& why);

// `orrery drive [--content DIR] [--settings FILE] [--package ID] [SCRIPT]`
int driveMain(int argc, char** argv, const std::filesystem::path& defaultContent);

}  // namespace drive
