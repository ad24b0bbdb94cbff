#pragma once

// Where the app finds what it ships: the content (scenes, templates, texts) and the assets the
// build makes (maps, pictures, fonts). An installed or unpacked tree keeps both in
// <prefix>/share/orrery beside <prefix>/bin, found from the running binary, so it runs from any
// folder it is moved to; a binary in the build tree uses the source's content and the build's
// assets.

#include <filesystem>

namespace orrery {

struct DataDirs {
  std::filesystem::path content;
  std::filesystem::path assets;
  bool installed = false;  // found beside the binary rather than the build tree's
};

// The folders for a binary at `exe`: the installed tree's when <exe's folder>/../share/orrery
// holds content with scenes, else the build tree's.
DataDirs dataDirsFor(const std::filesystem::path& exe);

// The folders for the running binary (/proc/self/exe).
DataDirs dataDirs();
std::filesystem::path contentDir();
std::filesystem::path assetDir();

}  // namespace orrery
