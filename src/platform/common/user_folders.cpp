#include "platform/common/user_folders.hpp"

#include <cstdlib>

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

std::filesystem::path defaultSettingsPath() {
  std::filesystem::path base;
  if (const char* xdg = absoluteFrom("XDG_CONFIG_HOME")) {
    base = xdg;
  } else if (const char* h = home()) {
    base = std::filesystem::path(h) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "orrery" / "settings.json";
}

std::filesystem::path defaultCachePath() {
  if (const char* xdg = absoluteFrom("XDG_CACHE_HOME"))
    return std::filesystem::path(xdg) / "orrery";
  if (const char* h = home()) return std::filesystem::path(h) / ".cache" / "orrery";
  return {};
}

}  // namespace platform
