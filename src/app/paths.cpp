#include "app/paths.hpp"

#include <system_error>

namespace orrery {

namespace fs = std::filesystem;

DataDirs dataDirsFor(const fs::path& exe) {
  // A tree counts as installed only when its content is really there: a build folder that
  // happens to sit beside a share/ folder must not pick up someone else's files.
  const fs::path data = (exe.parent_path() / ORRERY_DATA_FROM_BIN).lexically_normal();
  std::error_code ec;
  if (!exe.empty() && fs::is_directory(data / "content" / "scenes", ec)) {
    return {data / "content", data / "assets", true};
  }
  return {ORRERY_CONTENT_DIR, ORRERY_ASSET_DIR, false};
}

DataDirs dataDirs() {
  std::error_code ec;
  const fs::path exe = fs::canonical("/proc/self/exe", ec);
  return dataDirsFor(ec ? fs::path() : exe);
}

fs::path contentDir() {
  return dataDirs().content;
}

fs::path assetDir() {
  return dataDirs().assets;
}

}  // namespace orrery
