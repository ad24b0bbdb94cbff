#pragma once
// The table of what the asset folder holds (tools/assets/assets.json): the packages the maps
// come from, each map with its source or recipe and its credit, and the music.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "image.hpp"

namespace assets {

struct Package {
  std::string debian;     // the Debian package, e.g. "stellarium-data"
  std::string dir;        // where its pictures are installed
  std::string copyright;  // its copyright file
  std::string origin;     // how credits name it
};

// How a map is made. Converted maps keep the picture of a package; the others are ours.
enum class Make {
  Colour,       // a package's colour map, shrunk to fit, as JPEG
  Clouds,       // cloud cover separated from a cloudy and a clear picture, RGBA PNG
  RingStrip,    // a package's radial ring profile, RGBA PNG
  Surface,      // a generated surface (surfaces.hpp), JPEG
  UranusRings,  // generated rings, RGBA PNG
  KuiperBelt,   // generated belt, RGBA PNG
  OortCloud,    // generated shell, RGBA PNG
};

struct MapEntry {
  std::string name;  // the body in lower case; the file is maps/NAME.jpg or .png
  std::string title;
  Make make = Make::Colour;
  std::string package, source, clear;  // package key and file names inside its dir
  Size size{1024, 512};                // of generated maps
  double normal = 0;                   // normal map strength; 0 for none
  double faintness = 1;                // belts
  std::string credit, note;
};

struct Track {
  std::string file, title, credit;
};

struct Table {
  std::map<std::string, Package> packages;
  std::vector<MapEntry> maps;
  std::vector<Track> music;
};

// Throws std::runtime_error naming the file and the entry when the table is malformed.
Table readTable(const std::filesystem::path& file);
Table parseTable(const std::string& text, const std::string& where);

bool isGenerated(const MapEntry& map);
// Paths inside the asset folder.
std::string mapFile(const MapEntry& map);
std::string normalFile(const MapEntry& map);  // empty when the map has no normal map
std::vector<std::string> plannedFiles(const Table& table);
// The package files a build reads, for the build's dependencies and its configure check.
std::vector<std::filesystem::path> sourceFiles(const Table& table);

// The largest maps shipped and the size of normal maps.
inline constexpr Size kMapLimit{2048, 1024};
inline constexpr Size kNormalLimit{1024, 512};

}  // namespace assets
