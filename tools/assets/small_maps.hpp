#pragma once
// The maps a scene's bodies are drawn with, and small copies of them: the web page draws its
// first screen from these before the maps themselves have come.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assets {

// The maps (surface, night side, clouds, relief, ring) of every material the scene's models
// name, found in the materials table, each once, in the order first named. A material the table
// does not hold, or a value that is not a name, adds nothing.
std::vector<std::string> mapsOfScene(const nlohmann::json& scene, const nlohmann::json& materials);

// Each of `maps` found in `from` (NAME.jpg or NAME.png) written to `to` as the same kind of
// file, at most `width` texels across (a PNG, clouds or relief, half that); the names not
// found are given back. Throws naming the
// file when one cannot be read or written.
std::vector<std::string> writeSmallMaps(const std::vector<std::string>& maps,
                                        const std::filesystem::path& from,
                                        const std::filesystem::path& to, int width);

}  // namespace assets
