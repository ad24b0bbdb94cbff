#pragma once

// Decoded maps and drawn stills kept between runs in the user's cache folder, so that a later
// start reads a few megabytes back instead of decoding JPEG and PNG files and drawing pictures
// again. A file's name carries a hash of all it was made from (the source file's size and
// time, the width, the content tables, the shaders), so a stale one is never read: it is
// pruned, oldest first, when the folder grows past its budget.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/image.hpp"

namespace render {

// FNV-1a, continued from `seed`.
std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed = 14695981039346656037ull);
std::uint64_t hashNumber(std::uint64_t value, std::uint64_t seed);
// A file's path, size and modification time, hashed; 0 when it cannot be read.
std::uint64_t fileStamp(const std::filesystem::path& file);
// A whole file's bytes, hashed; 0 when it cannot be read.
std::uint64_t fileHash(const std::filesystem::path& file);

class DiskCache {
 public:
  // An empty folder keeps nothing.
  explicit DiskCache(std::filesystem::path folder = {});
  bool enabled() const { return !folder_.empty(); }
  // Where the texture `name` of `kind` ("maps", "stills") made from `key` is kept.
  std::filesystem::path file(std::string_view kind, std::string_view name, std::uint64_t key) const;

  // A texture's levels with the width and height of what it was made from; false when the file
  // is missing or not one of these.
  static bool read(const std::filesystem::path& file, std::vector<Image>& levels, int& sourceWidth,
                   int& sourceHeight);
  // The same, handed over a few rows at a time rather than held whole: `level` is told each
  // level's size before its rows come, to `rows` (top row, row count, RGBA bytes). The file is
  // checked whole first, so nothing is handed over from one that is cut short; false then.
  static bool readRows(
      const std::filesystem::path& file, int& sourceWidth, int& sourceHeight,
      const std::function<void(int level, int width, int height)>& level,
      const std::function<void(int level, int row, int rows, const std::uint8_t* rgba)>& rows);
  // Written under another name, flushed and renamed, so a reader never sees half a file; false
  // (with `error` "FILE: cannot write (WHY)" where asked) when any step fails, a full disk
  // included, and then nothing is left behind.
  static bool write(const std::filesystem::path& file, const std::vector<Image>& levels,
                    int sourceWidth, int sourceHeight, std::string* error = nullptr);
  // Removes the least recently written files while the folder holds more than `budget` bytes.
  void prune(std::uintmax_t budget) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace render
