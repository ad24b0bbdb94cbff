#include "platform/common/settings_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

namespace {

// A stored value as an int, or nothing when it is no integer or lies outside int's range.
// Unsigned values are compared as unsigned: read as signed, the largest of them would wrap to
// small negative numbers and pass for a stored choice.
std::optional<int> intOf(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<unsigned long long>();
    if (v > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path file, Warn warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
  reload();
}

void SettingsFile::reload() {
  values_.clear();
  std::ifstream in(file_, std::ios::binary);
  if (!in) {  // no file yet: a first launch
    warnedRead_ = false;
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    warnRead("settings file " + file_.string() + " is unreadable; starting with default settings");
    return;
  }
  bool skipped = false;
  for (const auto& [key, value] : j.items()) {
    if (const auto v = intOf(value)) {
      values_[key] = *v;
    } else {
      skipped = true;
    }
  }
  if (skipped) {
    warnRead("settings file " + file_.string() +
             " holds values that are not integers; they are ignored");
  } else {
    warnedRead_ = false;
  }
}

// A host reads the file at construction and again at each launch; the same fault in the same
// file is reported once.
void SettingsFile::warnRead(const std::string& message) {
  if (warnedRead_) return;
  warnedRead_ = true;
  warn_(message);
}

std::optional<int> SettingsFile::getInt(const std::string& key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SettingsFile::setInt(const std::string& key, int value) {
  values_[key] = value;
  const int error = write();
  if (error == 0) warnedRead_ = false;  // the file is sound again
  if (error != 0 && !warnedWrite_) {
    warnedWrite_ = true;
    warn_("cannot write settings file " + file_.string() + " (" + std::strerror(error) +
          "); settings are kept for this run only");
  }
}

// Returns 0, or the errno of the step that failed (taken before the clean-up can change it).
int SettingsFile::write() {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : values_) j[k] = v;
  // A key that is not UTF-8 is written with U+FFFD for its bad bytes: JSON holds no other.
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  const std::string tmp = file_.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  auto fail = [&](bool open) {
    const int error = errno;
    if (open) ::close(fd);
    ::unlink(tmp.c_str());
    return error;
  };
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(true);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(true);
  if (::close(fd) != 0) return fail(false);
  if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail(false);
  return 0;
}

std::filesystem::path defaultSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "orrery" / "settings.json";
}

}  // namespace platform
