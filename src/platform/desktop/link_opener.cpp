#include "platform/desktop/link_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/package_id.hpp"

#ifndef ORRERY_STORE_WEB_HOST
#define ORRERY_STORE_WEB_HOST "play.google.com"
#endif

extern char** environ;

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

LinkOpener::LinkOpener(std::string program, Warn warn)
    : program_(std::move(program)), warn_(std::move(warn)) {}

LinkOpener::~LinkOpener() {
  reap();
}

bool LinkOpener::open(const std::string& link) {
  reap();
  std::string program = program_;
  std::string argument = link;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    warn_("cannot start " + program_ + " to open " + link + ": " + std::strerror(error));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void LinkOpener::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace platform
