#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Where a desktop app keeps what outlives a run, by the XDG base directory rules: a relative
// $XDG_CONFIG_HOME or $XDG_CACHE_HOME is ignored, as those rules say, for $HOME's own folders.

// The settings file: $XDG_CONFIG_HOME/orrery/settings.json, or ~/.config/orrery/settings.json.
// Without a home, a folder of this user's own in the temporary folder, orrery-UID, made 0700 by
// us; one there already that is not ours and 0700 (another user may have made it first) is not
// used, and then the path is empty (settings last for the run) with `warning` saying why.
std::filesystem::path defaultSettingsPath(std::string* warning = nullptr);

// The private folder `folder`: made 0700 where it is missing; true when it is a folder (not a
// link) of this user's, 0700; false with `why` otherwise.
bool privateFolder(const std::filesystem::path& folder, std::string& why);

// Where decoded maps and drawn stills are kept between runs: $XDG_CACHE_HOME/orrery, or
// ~/.cache/orrery; none (empty) without either.
std::filesystem::path defaultCachePath();

}  // namespace platform
