#pragma once

#include <string>

#include "engine/platform.hpp"
#include "platform/desktop/link_opener.hpp"

namespace platform {

// The application services of the desktop app. Quitting is a request the front end's loop
// reads at the end of a frame; cancelling withdraws it. Links go to the desktop's opener.
class DesktopApplication : public engine::Application {
 public:
  DesktopApplication(std::string packageId, LinkOpener& opener, Warn warn = warnOnStderr);

  void quit() override { quitRequested_ = true; }
  void cancelQuit() override { quitRequested_ = false; }
  // A link the desktop cannot open is logged and otherwise ignored, as a device with no app
  // for it would do.
  void openUrl(const std::string& url) override;
  std::string packageId() const override { return packageId_; }

  bool quitRequested() const { return quitRequested_; }

 private:
  std::string packageId_;
  LinkOpener& opener_;
  Warn warn_;
  bool quitRequested_ = false;
};

// The identifier the desktop build reports: the build's own.
std::string desktopPackageId();

}  // namespace platform
