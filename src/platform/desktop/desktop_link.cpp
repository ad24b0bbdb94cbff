// Which page a link the app asks to open becomes on a desktop, or in a browser: apart from the
// opener, so that the web build, which starts no programs, shares it.
#include <cstring>

#include "engine/package_id.hpp"
#include "platform/desktop/link_opener.hpp"

#ifndef ORRERY_STORE_WEB_HOST
#define ORRERY_STORE_WEB_HOST "play.google.com"
#endif

namespace platform {

namespace {

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

}  // namespace

std::optional<std::string> desktopLink(const std::string& url) {
  constexpr const char* kStore = "market://details?id=";
  if (startsWith(url, kStore)) {
    const std::string id = url.substr(std::strlen(kStore));
    if (!engine::validPackageId(id)) return std::nullopt;
    return std::string("https://") + ORRERY_STORE_WEB_HOST + "/store/apps/details?id=" + id;
  }
  if (startsWith(url, "https://") || startsWith(url, "http://")) return url;
  return std::nullopt;
}

}  // namespace platform
