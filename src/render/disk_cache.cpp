#include "render/disk_cache.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/file_io.hpp"

namespace render {

namespace {

constexpr char kMagic[4] = {'O', 'R', 'T', 'X'};
constexpr std::uint32_t kVersion = 1;

struct Header {
  char magic[4];
  std::uint32_t version;
  std::int32_t sourceWidth, sourceHeight;
  std::uint32_t levels;
};

// The header, when the file is one of ours at this version with a level count it may hold.
bool readHeader(engine::InputFile& in, Header& h) {
  return in.readAll(&h, sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
         h.version == kVersion && h.levels > 0 && h.levels <= 16;
}

using LevelSize = std::array<std::int32_t, 2>;

// Every level's size, each checked against what the file holds before anything is made of it:
// a header that claims a 16384² level in a file of a few bytes is refused unallocated. The
// file must end where its last level does; `in` is left at the first level's size.
bool readLayout(engine::InputFile& in, Header& h, std::vector<LevelSize>& sizes) {
  if (!readHeader(in, h)) return false;
  const std::uint64_t start = in.position();
  sizes.assign(h.levels, LevelSize{});
  std::uint64_t at = start;
  for (LevelSize& size : sizes) {
    if (!in.readAll(size.data(), sizeof(std::int32_t) * 2)) return false;
    if (size[0] <= 0 || size[1] <= 0 || size[0] > 16384 || size[1] > 16384) return false;
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(size[0]) * static_cast<std::uint64_t>(size[1]) * 4;
    at += sizeof(std::int32_t) * 2;
    if (at > in.size() || bytes > in.size() - at) return false;
    at += bytes;
    if (!in.seek(at)) return false;
  }
  return at == in.size() && in.seek(start);
}

// Used now: the last to be pruned.
void touch(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
}

}  // namespace

std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t hashNumber(std::uint64_t value, std::uint64_t seed) {
  char bytes[8];
  std::memcpy(bytes, &value, sizeof bytes);
  return hashBytes(std::string_view(bytes, sizeof bytes), seed);
}

std::uint64_t fileStamp(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return 0;
  const auto time = std::filesystem::last_write_time(file, ec);
  if (ec) return 0;
  std::uint64_t h = hashBytes(file.string());
  h = hashNumber(size, h);
  return hashNumber(static_cast<std::uint64_t>(time.time_since_epoch().count()), h);
}

std::uint64_t fileHash(const std::filesystem::path& file) {
  std::string bytes, error;
  if (!engine::readFile(file, engine::file_cap::kJson, bytes, error)) return 0;
  return hashBytes(bytes);
}

DiskCache::DiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path DiskCache::file(std::string_view kind, std::string_view name,
                                      std::uint64_t key) const {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  std::string safe(name);
  for (char& c : safe) {
    if (c == '/' || c == '\\' || c == ':') c = '_';
  }
  return folder_ / std::string(kind) / (safe + "-" + hex + ".tex");
}

bool DiskCache::read(const std::filesystem::path& file, std::vector<Image>& levels,
                     int& sourceWidth, int& sourceHeight) {
  engine::InputFile in;
  std::string error;
  if (!in.open(file, engine::file_cap::kCache, error)) return false;
  Header h{};
  std::vector<LevelSize> sizes;
  if (!readLayout(in, h, sizes)) return false;
  std::vector<Image> out(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    Image& level = out[i];
    if (!in.seek(in.position() + sizeof(std::int32_t) * 2)) return false;
    level.width = sizes[i][0];
    level.height = sizes[i][1];
    level.rgba.resize(static_cast<std::size_t>(level.width) *
                      static_cast<std::size_t>(level.height) * 4);
    if (!in.readAll(level.rgba.data(), level.rgba.size())) return false;
  }
  levels = std::move(out);
  sourceWidth = h.sourceWidth;
  sourceHeight = h.sourceHeight;
  touch(file);
  return true;
}

bool DiskCache::readRows(const std::filesystem::path& file, int& sourceWidth, int& sourceHeight,
                         const std::function<void(int, int, int)>& level,
                         const std::function<void(int, int, int, const std::uint8_t*)>& rows) {
  engine::InputFile in;
  std::string error;
  if (!in.open(file, engine::file_cap::kCache, error)) return false;
  // Every level's size, and its bytes all there, before any is handed over.
  Header h{};
  std::vector<LevelSize> sizes;
  if (!readLayout(in, h, sizes)) return false;
  // About a quarter of a megabyte at a time.
  std::vector<std::uint8_t> chunk;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int w = sizes[i][0], h2 = sizes[i][1];
    if (!in.seek(in.position() + sizeof(std::int32_t) * 2)) return false;
    level(static_cast<int>(i), w, h2);
    const int step = std::max(1, (256 << 10) / (w * 4));
    for (int row = 0; row < h2; row += step) {
      const int n = std::min(step, h2 - row);
      chunk.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(n) * 4);
      if (!in.readAll(chunk.data(), chunk.size())) return false;
      rows(static_cast<int>(i), row, n, chunk.data());
    }
  }
  sourceWidth = h.sourceWidth;
  sourceHeight = h.sourceHeight;
  touch(file);
  return true;
}

bool DiskCache::write(const std::filesystem::path& file, const std::vector<Image>& levels,
                      int sourceWidth, int sourceHeight, std::string* error) {
  if (levels.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path part = file;
  part += ".part";
  auto fail = [&](int fd) {
    const int e = errno;
    if (fd >= 0) ::close(fd);
    std::filesystem::remove(part, ec);
    if (error) *error = part.string() + ": cannot write (" + std::strerror(e) + ")";
    return false;
  };
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(-1);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.sourceWidth = sourceWidth;
  h.sourceHeight = sourceHeight;
  h.levels = static_cast<std::uint32_t>(levels.size());
  if (!engine::writeAll(fd, &h, sizeof h)) return fail(fd);
  for (const Image& level : levels) {
    const std::int32_t size[2] = {level.width, level.height};
    if (!engine::writeAll(fd, size, sizeof size) ||
        !engine::writeAll(fd, level.rgba.data(), level.rgba.size()))
      return fail(fd);
  }
  // Flushed before the rename, so that after a crash the name holds the whole file or nothing.
  if (::fsync(fd) != 0) return fail(fd);
  if (::close(fd) != 0) return fail(-1);
  if (::rename(part.c_str(), file.c_str()) != 0) return fail(-1);
  return true;
}

void DiskCache::prune(std::uintmax_t budget) const {
  if (!enabled()) return;
  struct Entry {
    std::filesystem::path path;
    std::uintmax_t size;
    std::filesystem::file_time_type time;
  };
  std::vector<Entry> files;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // What a write cut short left (a crash, a kill): no reader takes it, so it goes once it is
    // plainly no write still under way.
    if (it->path().extension() == ".part") {
      const auto age = std::filesystem::file_time_type::clock::now() - it->last_write_time(ec);
      if (!ec && age > std::chrono::hours(1)) std::filesystem::remove(it->path(), ec);
      continue;
    }
    if (it->path().extension() != ".tex") continue;
    const auto size = it->file_size(ec);
    const auto time = it->last_write_time(ec);
    if (ec) continue;
    files.push_back({it->path(), size, time});
    total += size;
  }
  std::sort(files.begin(), files.end(),
            [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (const Entry& f : files) {
    if (total <= budget) break;
    if (std::filesystem::remove(f.path, ec)) total -= f.size;
  }
}

}  // namespace render
