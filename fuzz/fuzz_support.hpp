#pragma once

// What the fuzz targets share: the shipped content and assets, and a stream that swallows
// what the app prints, so that the fuzzer's own output stays readable.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace fuzz {

inline std::filesystem::path content() {
  return ORRERY_CONTENT_DIR;
}
inline std::filesystem::path assets() {
  return ORRERY_ASSET_DIR;
}

// A file named `name` in a folder of the target's own, in memory where there is a tmpfs (each
// settings write flushes the file to its disk), removed at exit.
inline std::filesystem::path scratchFile(const std::string& name) {
  struct Folder {
    Folder() {
      std::error_code ec;
      const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
      std::string dir = (base / "orrery-fuzz-XXXXXX").string();
      if (!::mkdtemp(dir.data())) std::abort();
      path = dir;
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
  };
  static const Folder folder;
  return folder.path / name;
}

inline std::filesystem::path settingsFile() {
  return scratchFile("settings.json");
}

// Writes the fuzzer's bytes to `file` whole.
inline void writeInput(const std::filesystem::path& file, const std::uint8_t* data,
                       std::size_t size) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

inline std::ostream& quiet() {
  static std::ostream out(nullptr);
  return out;
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
