#pragma once

#include <filesystem>
#include <string_view>

// Names a content file gives for another (a picture, a map, a track, a font, a text) are read
// inside the folder they belong to and nowhere else, by the app and by `orrery check` alike.
namespace engine {

// True for a relative name that stays inside its folder: not empty, no leading "/", no ".."
// part, no backslash and no NUL.
bool staysInside(std::string_view name);

// `folder / name` where the name stays inside the folder; empty where it does not.
std::filesystem::path inside(const std::filesystem::path& folder, std::string_view name);

}  // namespace engine
