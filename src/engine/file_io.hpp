#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Files from outside, read and written one way by every reader and writer: only a regular file
// is read (a pipe, a device or a folder in a file's place is refused by name, and opening one
// never blocks), no further than a cap for what the file holds, and a write is checked to its
// end, close included. Faults are one line, "FILE: WHAT".
namespace engine {

// The largest file of each kind that is read. Each is far above what the app ships, and low
// enough that a file of zeros in one's place costs no more than that much memory.
namespace file_cap {
inline constexpr std::size_t kMiB = std::size_t{1} << 20;
inline constexpr std::size_t kText = 4 * kMiB;   // a page's text, a card, a template's text
inline constexpr std::size_t kJson = 16 * kMiB;  // scenes, templates, tables
inline constexpr std::size_t kSettings = 1 * kMiB;
inline constexpr std::size_t kScript = 64 * kMiB;
inline constexpr std::size_t kFont = 64 * kMiB;
inline constexpr std::size_t kImage = 256 * kMiB;  // a compressed map of the largest size
inline constexpr std::size_t kMusic = 256 * kMiB;
inline constexpr std::size_t kCache = 1536 * kMiB;  // a decoded map of 16384² with its levels
}  // namespace file_cap

// A regular file open for reading, with its size as it was opened.
class InputFile {
 public:
  // Opens `file` when it is a regular file of at most `cap` bytes; otherwise false with
  // `error` "FILE: is a pipe, not a file", "FILE: the file is larger than 16 MiB",
  // "FILE: cannot be read (No such file or directory)"...
  bool open(const std::filesystem::path& file, std::size_t cap, std::string& error);
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  std::uint64_t size() const { return size_; }
  // Up to `n` bytes; fewer only at the end of the file or on a read error (then `failed()`).
  std::size_t read(void* into, std::size_t n);
  // Reads exactly `n` bytes, or false.
  bool readAll(void* into, std::size_t n) { return read(into, n) == n; }
  // Moves to `offset`, which must lie within the file as it was opened.
  bool seek(std::uint64_t offset);
  std::uint64_t position() const;
  bool failed() const { return failed_; }
  // The file's device and inode, to tell whether the file at its name is still this one.
  std::uint64_t device() const { return device_; }
  std::uint64_t inode() const { return inode_; }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0, device_ = 0, inode_ = 0;
  bool failed_ = false;
};

// The whole of a regular file of at most `cap` bytes, or false with `error` as above.
bool readFile(const std::filesystem::path& file, std::size_t cap, std::string& text,
              std::string& error);
bool readFile(const std::filesystem::path& file, std::size_t cap, std::vector<std::uint8_t>& bytes,
              std::string& error);

// Writes `bytes` to `file` (made 0644, or truncated), checks every write, flushes the file to
// its disk and closes it; false with `error` "FILE: cannot write (No space left on device)".
// A device in the file's place (a terminal, /dev/null) is written as it is, unflushed.
bool writeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// Writes all of `bytes` to an open descriptor, through interruptions; false with errno set.
bool writeAll(int fd, const void* bytes, std::size_t n);

// What a file over its cap is told: "the file is larger than 16 MiB".
std::string tooLarge(std::size_t cap);

// A size as people read it: "512 bytes", "16 MiB", "3 GiB".
std::string byteSize(std::uint64_t bytes);

}  // namespace engine
