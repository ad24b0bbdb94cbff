#include "platform/common/settings_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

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

// The whole file, with the identity of what was read; nothing when there is no file to read.
struct Read {
  std::string text;
  dev_t device;
  ino_t inode;
  bool regular;
};
std::optional<Read> readWhole(const std::filesystem::path& file) {
  // Not blocking: a pipe in the file's place must not hold up the launch.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  Read r{{}, 0, 0, false};
  if (::fstat(fd, &st) == 0) r = Read{{}, st.st_dev, st.st_ino, S_ISREG(st.st_mode)};
  if (!r.regular) {  // a folder, a device, a pipe: nothing a setting was written to
    ::close(fd);
    return r;
  }
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;  // a read error: what was read so far is all there is
    }
    r.text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return r;
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path file, Warn warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
  reload();
}

void SettingsFile::reload() {
  values_.clear();
  const auto read = readWhole(file_);
  if (!read) {  // no file yet: a first launch
    warnedRead_ = false;
    return;
  }
  const auto j = nlohmann::json::parse(read->text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    // Kept aside rather than overwritten by the next write: whatever it held may still be
    // wanted. Only the very file read is moved, never one another instance wrote since.
    const std::string broken = file_.string() + ".broken";
    struct stat now {};
    const bool kept = read->regular && ::stat(file_.c_str(), &now) == 0 &&
                      now.st_dev == read->device && now.st_ino == read->inode &&
                      ::rename(file_.c_str(), broken.c_str()) == 0;
    warnRead("settings file " + file_.string() + " is unreadable; " +
             (kept ? "it is kept as " + broken + "; " : std::string()) +
             "starting with default settings");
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
  // A key that is not UTF-8 (none of the app's own) is written with U+FFFD rather than throw.
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Only a file is replaced: a folder, a device (/dev/null) or anything else in its place stays.
  struct stat target {};
  if (::stat(file_.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
    return S_ISDIR(target.st_mode) ? EISDIR : EINVAL;
  // A temporary file of this write's own, made exclusively (0600): two instances writing at
  // once each rename a whole file of their own, never one the other is still writing.
  std::string tmp = file_.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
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
  // The rename itself lasts once the folder is flushed. A folder that cannot be flushed (some
  // file systems refuse) still holds the new file, so that is no failure of the write.
  const std::string folder = file_.has_parent_path() ? file_.parent_path().string() : ".";
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

}  // namespace platform
