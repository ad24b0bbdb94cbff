#include "platform/web/local_settings.hpp"

#include <charconv>
#include <cstring>

#include "platform/web/browser.hpp"

namespace platform {

std::optional<int> LocalSettings::getInt(const std::string& key) {
  if (const auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  char buffer[32];
  const int length = orrery_storage_get(key.c_str(), buffer, sizeof buffer);
  if (length < 0) return std::nullopt;
  int value = 0;
  const char* end = buffer + length;
  const auto [at, ec] = std::from_chars(buffer, end, value);
  if (ec != std::errc() || at != end) return std::nullopt;
  return value;
}

void LocalSettings::setInt(const std::string& key, int value) {
  if (orrery_storage_set(key.c_str(), value)) {
    unsaved_.erase(key);
    return;
  }
  unsaved_[key] = value;
  if (!warned_) {
    warned_ = true;
    warn_("the browser keeps no settings for this page: \"" + key + "\" lasts for this visit");
  }
}

}  // namespace platform
