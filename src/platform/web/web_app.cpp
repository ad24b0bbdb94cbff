#include "platform/web/web_app.hpp"

#include "platform/desktop/link_opener.hpp"
#include "platform/web/browser.hpp"

namespace platform {

void WebApplication::openUrl(const std::string& url) {
  const auto link = desktopLink(url);
  if (!link) {
    warn_("the browser cannot open the link " + url);
    return;
  }
  orrery_open_url(link->c_str());
}

}  // namespace platform
