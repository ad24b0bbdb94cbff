#pragma once

#include <optional>
#include <string>

namespace engine {

// The services the app asks of the platform it runs on. The engine and the behaviours see only
// these interfaces; each host (desktop, headless driver, Android) brings its own.

// The primary advertising network: banners and interstitials. One process-wide client.
class AdPrimaryClient {
 public:
  virtual ~AdPrimaryClient() = default;
  virtual void initialize(const std::string& bannerUnit, const std::string& interstitialUnit) = 0;
  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial() = 0;
  // position is where the banner is anchored, e.g. "bottom-center".
  virtual void showBanner(int width, int height, const std::string& position, int verticalMargin,
                          const std::string& instanceName) = 0;
};

// The secondary advertising network: interstitials by named location.
class AdSecondaryClient {
 public:
  virtual ~AdSecondaryClient() = default;
  virtual bool hasInterstitial(const std::string& location) = 0;
  virtual void showInterstitial(const std::string& location) = 0;
};

// Persistent key-value settings with integer values, kept between runs.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<int> getInt(const std::string& key) = 0;
  virtual void setInt(const std::string& key, int value) = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // The global volume, 0 silent to 1 full, applied to every sound of the app.
  virtual void setVolume(float volume) = 0;
  virtual float volume() const = 0;
  virtual void playTrack(const std::string& track, bool loop) = 0;
};

class Application {
 public:
  virtual ~Application() = default;
  virtual void quit() = 0;
  virtual void cancelQuit() = 0;
  virtual void openUrl(const std::string& url) = 0;
  // The application identifier the platform reports at run time.
  virtual std::string packageId() const = 0;
};

// An interstitial the app draws itself (the house cards of its own advertising): what the card
// that shows says, and its two controls. The card stays until the reader closes or accepts it.
class InterstitialView {
 public:
  struct Shown {
    std::string picture, title, text;
    bool closable = false;  // its close control shows (after a short wait)
  };
  virtual ~InterstitialView() = default;
  virtual std::optional<Shown> shown() const = 0;
  virtual void close() = 0;
  // "Take me there": puts the card away and gives the scene it invites to ("" when none shows).
  virtual std::string accept() = 0;
};

class JavaBridge;  // the bridge to Android's platform classes (java_bridge.hpp)

// What one host provides. A service it leaves out faults when a behaviour reaches for it.
struct Platform {
  AdPrimaryClient* adPrimary = nullptr;
  AdSecondaryClient* adSecondary = nullptr;
  SettingsStore* settings = nullptr;
  AudioOutput* audio = nullptr;
  Application* app = nullptr;
  JavaBridge* java = nullptr;
  // Left out where the ad networks draw their own interstitials: no house card shows.
  InterstitialView* interstitial = nullptr;
};

}  // namespace engine
