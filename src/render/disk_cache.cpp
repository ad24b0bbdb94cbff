#include "render/disk_cache.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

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
bool readHeader(std::istream& in, Header& h) {
  return in.read(reinterpret_cast<char*>(&h), sizeof h) &&
         std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.version == kVersion &&
         h.levels > 0 && h.levels <= 16;
}

// A level's width and height, when they are sizes a cache file may hold.
bool readLevelSize(std::istream& in, std::array<std::int32_t, 2>& size) {
  return in.read(reinterpret_cast<char*>(size.data()), sizeof(std::int32_t) * 2) && size[0] > 0 &&
         size[1] > 0 && size[0] <= 16384 && size[1] <= 16384;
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  Header h{};
  if (!readHeader(in, h)) return false;
  std::vector<Image> out(h.levels);
  for (Image& level : out) {
    std::array<std::int32_t, 2> size{};
    if (!readLevelSize(in, size)) return false;
    level.width = size[0];
    level.height = size[1];
    level.rgba.resize(static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * 4);
    if (!in.read(reinterpret_cast<char*>(level.rgba.data()),
                 static_cast<std::streamsize>(level.rgba.size()))) {
      return false;
    }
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
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  Header h{};
  if (!readHeader(in, h)) return false;
  // Every level's size, and its bytes all there, before any is handed over.
  std::vector<std::array<std::int32_t, 2>> sizes(h.levels);
  const auto start = in.tellg();
  for (auto& size : sizes) {
    if (!readLevelSize(in, size)) return false;
    in.seekg(static_cast<std::streamoff>(size[0]) * size[1] * 4, std::ios::cur);
  }
  std::error_code ec;
  const auto length = std::filesystem::file_size(file, ec);
  if (ec || !in || static_cast<std::uintmax_t>(in.tellg()) != length) return false;
  in.seekg(start);
  // About a quarter of a megabyte at a time.
  std::vector<std::uint8_t> chunk;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int w = sizes[i][0], h2 = sizes[i][1];
    in.seekg(sizeof(std::int32_t) * 2, std::ios::cur);
    level(static_cast<int>(i), w, h2);
    const int step = std::max(1, (256 << 10) / (w * 4));
    for (int row = 0; row < h2; row += step) {
      const int n = std::min(step, h2 - row);
      chunk.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(n) * 4);
      if (!in.read(reinterpret_cast<char*>(chunk.data()),
                   static_cast<std::streamsize>(chunk.size()))) {
        return false;
      }
      rows(static_cast<int>(i), row, n, chunk.data());
    }
  }
  sourceWidth = h.sourceWidth;
  sourceHeight = h.sourceHeight;
  touch(file);
  return true;
}

bool DiskCache::write(const std::filesystem::path& file, const std::vector<Image>& levels,
                      int sourceWidth, int sourceHeight) {
  if (levels.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.sourceWidth = sourceWidth;
    h.sourceHeight = sourceHeight;
    h.levels = static_cast<std::uint32_t>(levels.size());
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    for (const Image& level : levels) {
      const std::int32_t size[2] = {level.width, level.height};
      out.write(reinterpret_cast<const char*>(size), sizeof size);
      out.write(reinterpret_cast<const char*>(level.rgba.data()),
                static_cast<std::streamsize>(level.rgba.size()));
    }
    if (!out) {
      out.close();
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::filesystem::rename(part, file, ec);
  if (ec) std::filesystem::remove(part, ec);
  return !ec;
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
    if (!it->is_regular_file(ec) || it->path().extension() != ".tex") continue;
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
