#pragma once

#include <string>

#include "engine/platform.hpp"
#include "platform/desktop/warn.hpp"

namespace platform {

// The application services of the browser app. Links open in a new tab, a store link as the
// store's web page (as on a desktop); quitting ends the app's loop, and the page says so.
class WebApplication : public engine::Application {
 public:
  WebApplication(std::string packageId, Warn warn = warnOnStderr)
      : packageId_(std::move(packageId)), warn_(std::move(warn)) {}

  void quit() override { quitRequested_ = true; }
  void cancelQuit() override { quitRequested_ = false; }
  void openUrl(const std::string& url) override;
  std::string packageId() const override { return packageId_; }

  bool quitRequested() const { return quitRequested_; }

 private:
  std::string packageId_;
  Warn warn_;
  bool quitRequested_ = false;
};

}  // namespace platform
