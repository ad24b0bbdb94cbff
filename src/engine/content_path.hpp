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

// The picture or map `name` of `folder`: the first of NAME.png, NAME.jpg, NAME.jpeg there (a
// file or not: its reader says what is wrong with it); empty for none, or for a name that would
// leave the folder.
std::filesystem::path findImageFile(const std::filesystem::path& folder, std::string_view name);

// A name with no folder in it: not empty, no "/", no backslash, no NUL, not "." or "..".
bool plainFileName(std::string_view name);

// An audio track is named by a plain file name and is the first of NAME.ogg, NAME.wav... that
// is there in the music folder.
inline constexpr const char* kTrackExtensions[] = {".ogg", ".wav", ".mp3", ".flac"};
// The file of track `name` in `folder`; empty for none, or for a name that is not plain.
std::filesystem::path findTrack(const std::filesystem::path& folder, std::string_view name);

}  // namespace engine
