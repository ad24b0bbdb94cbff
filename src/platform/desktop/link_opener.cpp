#include "platform/desktop/link_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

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
