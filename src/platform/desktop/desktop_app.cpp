#include "platform/desktop/desktop_app.hpp"

#ifndef ORRERY_PACKAGE_ID
#define ORRERY_PACKAGE_ID "com.orrery.solarsystem"
#endif

namespace platform {

DesktopApplication::DesktopApplication(std::string packageId, LinkOpener& opener, Warn warn)
    : packageId_(std::move(packageId)), opener_(opener), warn_(std::move(warn)) {}

void DesktopApplication::openUrl(const std::string& url) {
  const auto link = desktopLink(url);
  if (!link) {
    warn_("the desktop cannot open the link " + url);
    return;
  }
  opener_.open(*link);
}

std::string desktopPackageId() {
  return ORRERY_PACKAGE_ID;
}

}  // namespace platform
