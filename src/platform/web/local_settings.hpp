#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/platform.hpp"
#include "platform/desktop/warn.hpp"

namespace platform {

// Integer settings in the browser's localStorage, each under "orrery.KEY", kept between visits.
// A stored value that is not a whole number counts as none. When the browser keeps no storage
// (disabled, or full), values live on in memory for the visit, with one warning.
class LocalSettings : public engine::SettingsStore {
 public:
  explicit LocalSettings(Warn warn = warnOnStderr) : warn_(std::move(warn)) {}

  std::optional<int> getInt(const std::string& key) override;
  void setInt(const std::string& key, int value) override;

 private:
  Warn warn_;
  std::map<std::string, int> unsaved_;
  bool warned_ = false;
};

}  // namespace platform
