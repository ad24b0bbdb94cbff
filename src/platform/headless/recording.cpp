#include "platform/headless/recording.hpp"

namespace platform {

namespace {
Json ad(const char* call, Json args) {
  return Json{{"e", "ad"}, {"call", call}, {"args", std::move(args)}};
}
}  // namespace

void RecordingAdPrimary::initialize(const std::string& bannerUnit,
                                    const std::string& interstitialUnit) {
  log_.add(ad("primary.initialize", Json::array({bannerUnit, interstitialUnit})));
}

void RecordingAdPrimary::loadInterstitial() {
  log_.add(ad("primary.loadInterstitial", Json::array()));
}

bool RecordingAdPrimary::isInterstitialReady() {
  Json e = ad("primary.isInterstitialReady", Json::array());
  e["result"] = ready;
  log_.add(std::move(e));
  return ready;
}

void RecordingAdPrimary::showInterstitial() {
  log_.add(ad("primary.showInterstitial", Json::array()));
}

void RecordingAdPrimary::showBanner(int width, int height, const std::string& position,
                                    int verticalMargin, const std::string& instanceName) {
  log_.add(ad("primary.showBanner",
              Json::array({width, height, position, verticalMargin, instanceName})));
}

bool RecordingAdSecondary::hasInterstitial(const std::string& location) {
  const bool result = ready && location == "Default";
  Json e = ad("secondary.hasInterstitial", Json::array({location}));
  e["result"] = result;
  log_.add(std::move(e));
  return result;
}

void RecordingAdSecondary::showInterstitial(const std::string& location) {
  log_.add(ad("secondary.showInterstitial", Json::array({location})));
}

void RecordingAudio::setVolume(float volume) {
  volume_ = volume;
  log_.add(Json{{"e", "volume"}, {"value", volume}});
}

void RecordingAudio::playTrack(const std::string&, bool) {
  ++starts_;
}

void RecordingApplication::quit() {
  log_.add(Json{{"e", "quit"}});
}
void RecordingApplication::cancelQuit() {
  log_.add(Json{{"e", "cancel-quit"}});
}
void RecordingApplication::openUrl(const std::string& url) {
  log_.add(Json{{"e", "url"}, {"url", url}});
}

}  // namespace platform
