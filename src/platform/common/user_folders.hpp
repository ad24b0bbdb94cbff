#pragma once

#include <filesystem>

namespace platform {

// Where a desktop app keeps what outlives a run, by the XDG base directory rules: a relative
// $XDG_CONFIG_HOME or $XDG_CACHE_HOME is ignored, as those rules say, for $HOME's own folders.

// The settings file: $XDG_CONFIG_HOME/orrery/settings.json, or ~/.config/orrery/settings.json
// (the temporary folder's without a home).
std::filesystem::path defaultSettingsPath();

// Where decoded maps and drawn stills are kept between runs: $XDG_CACHE_HOME/orrery, or
// ~/.cache/orrery; none (empty) without either.
std::filesystem::path defaultCachePath();

}  // namespace platform
