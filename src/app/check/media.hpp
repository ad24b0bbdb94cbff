#pragma once

// What the app would make of a picture, a map, a font or a track the content names: each is
// read as the app reads it and decoded, so that a file that is there but broken is a finding.

#include <filesystem>
#include <string>

namespace orrery::check {

// Why `file` is no picture the renderer can decode (PNG or JPEG); empty when it is one.
std::string imageFault(const std::filesystem::path& file);
// Why `file` is no font the text stack can use; empty when it is one.
std::string fontFault(const std::filesystem::path& file);
// Why `file` is no track the mixer can play: an Ogg Vorbis file is walked page by page, each
// page's checksum checked, from a Vorbis header to the end of its stream; any other kind is
// read whole. Empty when it is sound.
std::string trackFault(const std::filesystem::path& file);

}  // namespace orrery::check
