#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/warn.hpp"

namespace platform {

// What the desktop opens for a link the app asks to open: an http or https link as it is, and,
// since a desktop has no store app, a store link "market://details?id=X" as the store's web
// page for X. Nothing for any other link, or for an X that is not a package identifier.
std::optional<std::string> desktopLink(const std::string& url);

// Hands links to the desktop's opener (xdg-open). The link is the one argument of a program
// started directly, never through a shell, so no character of it is read as shell syntax.
// The app does not wait for the opener; finished openers are reaped on the next call.
class LinkOpener {
 public:
  explicit LinkOpener(std::string program = "xdg-open", Warn warn = warnOnStderr);
  ~LinkOpener();
  LinkOpener(const LinkOpener&) = delete;
  LinkOpener& operator=(const LinkOpener&) = delete;

  // Starts the opener with `link`; false, with a warning, when it cannot be started.
  bool open(const std::string& link);

 private:
  void reap();
  std::string program_;
  Warn warn_;
  std::vector<pid_t> children_;
};

}  // namespace platform
