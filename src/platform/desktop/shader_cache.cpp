#include "platform/desktop/shader_cache.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// About what Mesa writes for one small program: enough to meet a disk with no room left.
constexpr std::size_t kProbeBytes = 16 * 1024;

const char* absoluteFrom(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value || value[0] != '/') return nullptr;
  return value;
}

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

std::filesystem::path mesaCacheFolder() {
  if (const char* dir = absoluteFrom("MESA_SHADER_CACHE_DIR")) return dir;
  if (const char* xdg = absoluteFrom("XDG_CACHE_HOME")) return xdg;
  if (const char* home = absoluteFrom("HOME")) return std::filesystem::path(home) / ".cache";
  return {};
}

bool cacheFolderWritable(const std::filesystem::path& folder, std::string& why) {
  // Mesa makes the folders it is missing; the probe goes where they would be made.
  std::filesystem::path at = folder;
  std::error_code ec;
  while (!at.empty() && !std::filesystem::exists(at, ec) && at != at.parent_path()) {
    at = at.parent_path();
  }
  if (!std::filesystem::is_directory(at, ec)) {
    why = at.string() + " is not a folder";
    return false;
  }
  std::string name = (at / ".orrery-probe-XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const std::vector<char> block(kProbeBytes, '\0');
  bool ok = true;
  std::size_t written = 0;
  while (ok && written < block.size()) {
    const ssize_t n = ::write(fd, block.data() + written, block.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "the disk took no more";
      ok = false;
    } else {
      written += static_cast<std::size_t>(n);
    }
  }
  if (ok && ::fsync(fd) != 0) {
    why = std::strerror(errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  ::unlink(name.c_str());
  return ok;
}

std::optional<std::string> turnOffUnwritableShaderCache() {
  if (set("MESA_SHADER_CACHE_DISABLE") || set("MESA_GLSL_CACHE_DISABLE")) return std::nullopt;
  const std::filesystem::path folder = mesaCacheFolder();
  if (folder.empty()) return std::nullopt;
  std::string why;
  if (cacheFolderWritable(folder, why)) return std::nullopt;
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  return "the cache folder " + folder.string() + " cannot be written (" + why +
         "); the shader cache is off for this run, so the window may open more slowly: free "
         "some room there or set XDG_CACHE_HOME to a folder that can be written";
}

}  // namespace platform
