#include "engine/content_path.hpp"

#include <string>

namespace engine {

bool staysInside(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  for (const auto& part : std::filesystem::path(name)) {
    if (part == ".." || part.has_root_name()) return false;
  }
  return true;
}

std::filesystem::path findImageFile(const std::filesystem::path& folder, std::string_view name) {
  if (folder.empty() || !staysInside(name)) return {};
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    auto file = folder / (std::string(name) + ext);
    // Whatever stands there is the one named: one that is no file (a pipe) is refused by its
    // reader with a line saying so, rather than passed over for the next kind.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return file;
  }
  return {};
}

bool plainFileName(std::string_view name) {
  return staysInside(name) && name.find('/') == std::string_view::npos && name != ".";
}

std::filesystem::path findTrack(const std::filesystem::path& folder, std::string_view name) {
  if (folder.empty() || !plainFileName(name)) return {};
  for (const char* ext : kTrackExtensions) {
    auto file = folder / (std::string(name) + ext);
    // Whatever stands there is the one named: one that is no file (a pipe) is refused by its
    // reader with a line saying so, rather than passed over for the next kind.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return file;
  }
  return {};
}

std::filesystem::path inside(const std::filesystem::path& folder, std::string_view name) {
  if (!staysInside(name)) return {};
  return folder / std::filesystem::path(name);
}

}  // namespace engine
