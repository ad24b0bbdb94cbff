#include "engine/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string cannot(const std::filesystem::path& file, const char* what, int error) {
  return file.string() + ": " + what + " (" + std::strerror(error) + ")";
}

// What a file that is not a regular file is, in the words of a message.
const char* notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a pipe, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  return "is not a regular file";
}

}  // namespace

std::string byteSize(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024, kMiB = kKiB << 10, kGiB = kMiB << 10;
  if (bytes >= kGiB) return std::to_string(bytes / kGiB) + " GiB";
  if (bytes >= kMiB) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string tooLarge(std::size_t cap) {
  return "the file is larger than " + byteSize(cap);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::open(const std::filesystem::path& file, std::size_t cap, std::string& error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  failed_ = false;
  // Not blocking: a pipe in the file's place opens at once and is refused below, where a
  // blocking open would wait for a writer forever.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = cannot(file, "cannot be read", errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = cannot(file, "cannot be read", errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = file.string() + ": " + notAFile(st.st_mode);
    ::close(fd);
    return false;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > cap) {
    error = file.string() + ": " + tooLarge(cap);
    ::close(fd);
    return false;
  }
  // A regular file never blocks; reads wait for the disk as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  size_ = size;
  device_ = static_cast<std::uint64_t>(st.st_dev);
  inode_ = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

std::size_t InputFile::read(void* into, std::size_t n) {
  if (fd_ < 0) {
    failed_ = true;
    return 0;
  }
  auto* out = static_cast<char*>(into);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::read(fd_, out + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      break;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool InputFile::seek(std::uint64_t offset) {
  if (fd_ < 0 || offset > size_) return false;
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::uint64_t InputFile::position() const {
  if (fd_ < 0) return 0;
  const off_t now = ::lseek(fd_, 0, SEEK_CUR);
  return now < 0 ? 0 : static_cast<std::uint64_t>(now);
}

namespace {

// The file grown past its size since it was opened is read no further than the cap.
template <typename Bytes>
bool readWhole(const std::filesystem::path& file, std::size_t cap, Bytes& bytes,
               std::string& error) {
  InputFile in;
  if (!in.open(file, cap, error)) return false;
  bytes.clear();
  bytes.resize(static_cast<std::size_t>(in.size()));
  std::size_t got = in.read(bytes.data(), bytes.size());
  // A file that grew since it was measured is read on, up to the cap.
  char more[1 << 16];
  while (!in.failed() && got == bytes.size() && bytes.size() <= cap) {
    const std::size_t n = in.read(more, sizeof more);
    if (n == 0) break;
    bytes.insert(bytes.end(), more, more + n);
    got = bytes.size();
  }
  if (in.failed()) {
    error = cannot(file, "cannot be read", errno);
    return false;
  }
  if (bytes.size() > cap) {
    error = file.string() + ": " + tooLarge(cap);
    return false;
  }
  bytes.resize(got);
  return true;
}

}  // namespace

bool readFile(const std::filesystem::path& file, std::size_t cap, std::string& text,
              std::string& error) {
  return readWhole(file, cap, text, error);
}

bool readFile(const std::filesystem::path& file, std::size_t cap, std::vector<std::uint8_t>& bytes,
              std::string& error) {
  return readWhole(file, cap, bytes, error);
}

bool writeAll(int fd, const void* bytes, std::size_t n) {
  const auto* in = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t put = ::write(fd, in + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

bool writeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = cannot(file, "cannot write", errno);
    return false;
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!writeAll(fd, bytes.data(), bytes.size()) || (regular && ::fsync(fd) != 0)) {
    error = cannot(file, "cannot write", errno);
    ::close(fd);
    return false;
  }
  // A close may report what a write on a network file system could not yet.
  if (::close(fd) != 0) {
    error = cannot(file, "cannot write", errno);
    return false;
  }
  return true;
}

}  // namespace engine
