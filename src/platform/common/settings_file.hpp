#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/platform.hpp"
#include "platform/common/user_folders.hpp"

namespace platform {

// Integer settings kept in a small JSON file, {"Muted": 1}. Every write replaces the file
// atomically (a temporary file of its own beside it, flushed, renamed over it, then the folder
// flushed), so a crash or another instance writing at once leaves the old or a new file, never
// a broken one. A missing file is a first launch; a truncated or garbled one counts as empty,
// with one warning, and is kept aside as FILE.broken (FILE.broken-2... when that is taken)
// rather than overwritten. Values that are not integers are ignored and written back as they
// were; a symbolic link is written through to its target; temporary files of writes cut short
// are swept at the next start. When the folder cannot be written, values live on in memory for
// the run, with one warning; an empty path keeps them for the run without a word.
class SettingsFile : public engine::SettingsStore {
 public:
  using Warn = std::function<void(const std::string&)>;
  SettingsFile(std::filesystem::path file, Warn warn);

  // Reads the file again, as a new launch would.
  void reload();

  std::optional<int> getInt(const std::string& key) override;
  void setInt(const std::string& key, int value) override;

  const std::map<std::string, int>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  int write();
  void warnRead(const std::string& message);
  std::filesystem::path file_;
  Warn warn_;
  std::map<std::string, int> values_;
  nlohmann::json others_;  // what is no integer, written back untouched
  bool warnedWrite_ = false;
  bool warnedRead_ = false;
};

}  // namespace platform
