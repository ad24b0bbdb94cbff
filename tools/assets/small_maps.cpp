#include "small_maps.hpp"

#include <algorithm>

#include "image.hpp"

namespace assets {

namespace {

void materialsIn(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "material" && value.is_string()) {
        out.push_back(value.get<std::string>());
      } else {
        materialsIn(value, out);
      }
    }
  } else if (node.is_array()) {
    for (const auto& value : node) materialsIn(value, out);
  }
}

void add(std::vector<std::string>& maps, const nlohmann::json& material, const char* key) {
  const auto it = material.find(key);
  if (it == material.end() || !it->is_string()) return;
  const std::string name = it->get<std::string>();
  if (!name.empty() && std::find(maps.begin(), maps.end(), name) == maps.end()) {
    maps.push_back(name);
  }
}

}  // namespace

std::vector<std::string> mapsOfScene(const nlohmann::json& scene, const nlohmann::json& materials) {
  std::vector<std::string> names, maps;
  materialsIn(scene, names);
  if (!materials.is_object()) return maps;
  for (const std::string& name : names) {
    const auto m = materials.find(name);
    if (m == materials.end() || !m->is_object()) continue;
    for (const char* key : {"map", "night", "clouds", "normal"}) add(maps, *m, key);
    if (const auto ring = m->find("ring"); ring != m->end() && ring->is_object()) {
      add(maps, *ring, "map");
    }
  }
  return maps;
}

std::vector<std::string> writeSmallMaps(const std::vector<std::string>& maps,
                                        const std::filesystem::path& from,
                                        const std::filesystem::path& to, int width) {
  std::vector<std::string> missing;
  std::filesystem::create_directories(to);
  for (const std::string& name : maps) {
    const bool jpeg = std::filesystem::exists(from / (name + ".jpg"));
    const std::filesystem::path source = from / (name + (jpeg ? ".jpg" : ".png"));
    if (!std::filesystem::exists(source)) {
      missing.push_back(name);
      continue;
    }
    // Clouds keep their coverage in alpha; the rest is colour or relief. Those PNGs, soft
    // detail that compresses little, go at half the width.
    const Image image = loadImage(source, jpeg ? 3 : 4);
    const int across = jpeg ? width : std::max(1, width / 2);
    const Size size = fitWithin(image.size(), {across, across});
    const bool colour = name.find("normal") == std::string::npos;
    const Image small = resized(image, size, colour);
    if (jpeg) {
      writeJpeg(small, to / (name + ".jpg"), 85);
    } else {
      writePng(small, to / (name + ".png"));
    }
  }
  return missing;
}

}  // namespace assets
