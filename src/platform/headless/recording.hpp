#pragma once

#include <string>

#include "engine/platform.hpp"
#include "platform/headless/event_log.hpp"

namespace platform {

// The headless stand-ins of the platform services: each call is recorded as an event, and
// what a call answers is set by the driver.

class RecordingAdPrimary : public engine::AdPrimaryClient {
 public:
  explicit RecordingAdPrimary(EventLog& log) : log_(log) {}
  bool ready = false;  // whether an interstitial is ready; showing one does not use it up

  void initialize(const std::string& bannerUnit, const std::string& interstitialUnit) override;
  void loadInterstitial() override;
  bool isInterstitialReady() override;
  void showInterstitial() override;
  void showBanner(int width, int height, const std::string& position, int verticalMargin,
                  const std::string& instanceName) override;

 private:
  EventLog& log_;
};

class RecordingAdSecondary : public engine::AdSecondaryClient {
 public:
  explicit RecordingAdSecondary(EventLog& log) : log_(log) {}
  bool ready = false;  // whether an interstitial is cached for the location "Default"

  bool hasInterstitial(const std::string& location) override;
  void showInterstitial(const std::string& location) override;

 private:
  EventLog& log_;
};

class RecordingAudio : public engine::AudioOutput {
 public:
  explicit RecordingAudio(EventLog& log) : log_(log) {}
  void setVolume(float volume) override;
  float volume() const override { return volume_; }
  void playTrack(const std::string& track, bool loop) override;
  int starts() const { return starts_; }

 private:
  EventLog& log_;
  float volume_ = 1.0f;
  int starts_ = 0;
};

class RecordingApplication : public engine::Application {
 public:
  RecordingApplication(EventLog& log, std::string packageId)
      : log_(log), packageId_(std::move(packageId)) {}
  void quit() override;
  void cancelQuit() override;
  void openUrl(const std::string& url) override;
  std::string packageId() const override { return packageId_; }

 private:
  EventLog& log_;
  std::string packageId_;
};

}  // namespace platform
