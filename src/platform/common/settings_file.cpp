#include "platform/common/settings_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/file_io.hpp"
#include "engine/json_file.hpp"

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
  std::uint64_t device = 0, inode = 0;
  bool regular = false;
  std::string error;  // why a file there could not be read: a folder, a pipe, too large
};
std::optional<Read> readWhole(const std::filesystem::path& file) {
  Read r;
  engine::InputFile in;
  if (!in.open(file, engine::file_cap::kSettings, r.error)) {
    std::error_code ec;
    // Nothing there, or a link to a file not made yet: a first launch.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    // A file too large to be one of ours is still a file, kept aside as a broken one is.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      r.device = static_cast<std::uint64_t>(st.st_dev);
      r.inode = static_cast<std::uint64_t>(st.st_ino);
      r.regular = true;
    }
    return r;  // a folder, a device, a pipe: nothing a setting was written to
  }
  r.device = in.device();
  r.inode = in.inode();
  r.regular = true;
  r.text.resize(static_cast<std::size_t>(in.size()));
  r.text.resize(in.read(r.text.data(), r.text.size()));  // a read error: what was read is all
  return r;
}

// A name beside `file` for a broken file kept aside that no earlier one has: FILE.broken, then
// FILE.broken-2, FILE.broken-3...; empty when a hundred are kept already.
bool keepAside(const std::filesystem::path& file, std::string& kept) {
  for (int n = 1; n <= 100; ++n) {
    const std::string name = file.string() + ".broken" + (n == 1 ? "" : "-" + std::to_string(n));
    // A link fails where the name is taken, so no kept file is ever replaced.
    if (::link(file.c_str(), name.c_str()) == 0) {
      ::unlink(file.c_str());
      kept = name;
      return true;
    }
    if (errno == EPERM || errno == EOPNOTSUPP) {  // a file system without hard links
      struct stat taken {};
      if (::lstat(name.c_str(), &taken) == 0) continue;
      if (errno != ENOENT || ::rename(file.c_str(), name.c_str()) != 0) return false;
      kept = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The file a write replaces: the target of a symbolic link (followed as far as it leads), so that
// a settings file kept elsewhere and linked here stays where it is.
std::filesystem::path writeTarget(const std::filesystem::path& file) {
  std::filesystem::path target = file;
  std::error_code ec;
  // As many links as the system itself follows; a loop of links is left to fail the write.
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(target, ec); ++hops) {
    const auto next = std::filesystem::read_symlink(target, ec);
    if (ec) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// Removes what writes of this file cut short left behind (FILE.tmp-XXXXXX, made 0600 by us),
// once they are plainly no write still under way.
void sweepTemporaries(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".tmp-";
  const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
      continue;
    std::error_code age;
    const auto written = std::filesystem::last_write_time(it->path(), age);
    if (!age && now - written > std::chrono::minutes(10)) std::filesystem::remove(it->path(), age);
  }
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path file, Warn warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
  if (!file_.empty()) sweepTemporaries(writeTarget(file_));
  reload();
}

void SettingsFile::reload() {
  values_.clear();
  others_ = nlohmann::json::object();
  if (file_.empty()) return;  // not kept between runs
  const auto read = readWhole(file_);
  if (!read) {  // no file yet: a first launch
    warnedRead_ = false;
    return;
  }
  const auto j = nlohmann::json::parse(read->text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    // Kept aside rather than overwritten by the next write: whatever it held may still be
    // wanted. Only the very file read is moved, never one another instance wrote since.
    // A broken file kept earlier stays too: each is kept under a name of its own.
    std::string broken;
    const auto target = writeTarget(file_);
    struct stat now {};
    const bool kept = read->regular && ::stat(target.c_str(), &now) == 0 &&
                      static_cast<std::uint64_t>(now.st_dev) == read->device &&
                      static_cast<std::uint64_t>(now.st_ino) == read->inode &&
                      keepAside(target, broken);
    warnRead(
        "settings file " +
        (read->error.empty() ? file_.string() + " is unreadable" : engine::oneLine(read->error)) +
        "; " + (kept ? "it is kept as " + broken + "; " : std::string()) +
        "starting with default settings");
    return;
  }
  bool skipped = false;
  for (const auto& [key, value] : j.items()) {
    if (const auto v = intOf(value)) {
      values_[key] = *v;
    } else {
      others_[key] = value;  // written back as it was: perhaps a later version's
      skipped = true;
    }
  }
  if (skipped) {
    warnRead("settings file " + file_.string() +
             " holds values that are not integers; they are ignored and kept as they are");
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
  if (file_.empty()) return 0;
  nlohmann::json j = others_;
  for (const auto& [k, v] : values_) j[k] = v;
  // A key that is not UTF-8 (none of the app's own) is written with U+FFFD rather than throw.
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  // Through a symbolic link to the file it names: the link stays a link.
  const std::filesystem::path file = writeTarget(file_);
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Only a file is replaced: a folder, a device (/dev/null) or anything else in its place stays.
  struct stat target {};
  if (::stat(file.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
    return S_ISDIR(target.st_mode) ? EISDIR : EINVAL;
  // A temporary file of this write's own, made exclusively (0600): two instances writing at
  // once each rename a whole file of their own, never one the other is still writing.
  std::string tmp = file.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  auto fail = [&](bool open) {
    const int error = errno;
    if (open) ::close(fd);
    ::unlink(tmp.c_str());
    return error;
  };
  if (!engine::writeAll(fd, text.data(), text.size())) return fail(true);
  if (::fsync(fd) != 0) return fail(true);
  if (::close(fd) != 0) return fail(false);
  if (::rename(tmp.c_str(), file.c_str()) != 0) return fail(false);
  // The rename itself lasts once the folder is flushed. A folder that cannot be flushed (some
  // file systems refuse) still holds the new file, so that is no failure of the write.
  const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

}  // namespace platform
