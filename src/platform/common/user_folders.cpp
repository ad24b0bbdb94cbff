#include "platform/common/user_folders.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// The value of `name` when it is an absolute path; none otherwise.
const char* absoluteFrom(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value || !std::filesystem::path(value).is_absolute()) return nullptr;
  return value;
}

const char* home() {
  const char* value = std::getenv("HOME");
  return value && *value ? value : nullptr;
}

}  // namespace

bool privateFolder(const std::filesystem::path& folder, std::string& why) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = folder.string() + ": cannot be made (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    why = folder.string() + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 0777) != 0700) {
    why = folder.string() + ": is not a folder of this user's own with mode 700";
    return false;
  }
  return true;
}

std::filesystem::path defaultSettingsPath(std::string* warning) {
  if (const char* xdg = absoluteFrom("XDG_CONFIG_HOME"))
    return std::filesystem::path(xdg) / "orrery" / "settings.json";
  if (const char* h = home())
    return std::filesystem::path(h) / ".config" / "orrery" / "settings.json";
  // The temporary folder is shared by every user: a fixed name there is one another user can
  // make first, and then read or replace what is written into it.
  std::error_code ec;
  const auto tmp = std::filesystem::temp_directory_path(ec);
  const auto folder = (ec ? std::filesystem::path("/tmp") : tmp) /
                      ("orrery-" + std::to_string(static_cast<unsigned long>(::getuid())));
  std::string why;
  if (privateFolder(folder, why)) return folder / "settings.json";
  if (warning)
    *warning =
        "no home folder for the settings and " + why + "; settings are kept for this run only";
  return {};
}

std::filesystem::path defaultCachePath() {
  if (const char* xdg = absoluteFrom("XDG_CACHE_HOME"))
    return std::filesystem::path(xdg) / "orrery";
  if (const char* h = home()) return std::filesystem::path(h) / ".cache" / "orrery";
  return {};
}

}  // namespace platform
