#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The folder Mesa keeps its compiled shaders under, by the rules Mesa follows:
// $MESA_SHADER_CACHE_DIR, else $XDG_CACHE_HOME, else ~/.cache; none without any of them.
std::filesystem::path mesaCacheFolder();

// Whether a file of a few kilobytes can be written in `folder` (or, where it does not exist
// yet, the nearest folder above it that does) and synced to the disk; false with `why`.
bool cacheFolderWritable(const std::filesystem::path& folder, std::string& why);

// Before the GL driver loads: Mesa's shader cache dies of a bus error when the disk under it
// is full, so where its folder cannot be written the cache is turned off for the run
// (MESA_SHADER_CACHE_DISABLE). The warning to give once, or none. Where the environment
// says whether to cache already, nothing is changed.
std::optional<std::string> turnOffUnwritableShaderCache();

}  // namespace platform
