#include "engine/content_path.hpp"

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

std::filesystem::path inside(const std::filesystem::path& folder, std::string_view name) {
  if (!staysInside(name)) return {};
  return folder / std::filesystem::path(name);
}

}  // namespace engine
