// What the scenes name outside themselves is there: each model's material in
// content/materials.json and the maps each material names in the build's assets; each picture
// in content/pictures.json or as an image of the assets; each music track. A table the content
// does not have yet, or an assets folder the build has not filled, is not checked.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "app/check/findings.hpp"
#include "engine/binding.hpp"
#include "engine/styles.hpp"
#include "platform/common/house_ads.hpp"

namespace orrery::check {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A table of the content (materials.json, pictures.json): an object of names; none when the
// file is not there, or is no such table (which is a finding).
std::optional<Json> readTable(const fs::path& file, Findings& out) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file);
  Json j = Json::parse(in, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    out.push_back({file.string(), "/", "is not a JSON object of names"});
    return std::nullopt;
  }
  return j;
}

bool hasImage(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(folder / (name + ".png"), ec) ||
         fs::is_regular_file(folder / (name + ".jpg"), ec);
}

bool isDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Pictures the interface draws itself: the look of a control or a panel, and drawn icons.
bool drawnPicture(const std::string& name) {
  return engine::isLookPicture(name) || name.rfind("icon-", 0) == 0;
}

void checkMaterials(const Content& content, const Json& materials, Findings& out) {
  const fs::path file = content.dir / "materials.json";
  const fs::path maps = content.assets / "maps";
  if (!isDir(maps)) return;
  for (const auto& [name, m] : materials.items()) {
    if (!m.is_object()) continue;
    for (const char* key : {"map", "night", "clouds", "normal"}) {
      const auto it = m.find(key);
      if (it == m.end() || !it->is_string()) continue;
      const std::string map = it->get<std::string>();
      if (!hasImage(maps, map)) {
        out.push_back({file.string(), "/" + name + "/" + key,
                       "map \"" + map + "\" is not in " + maps.string()});
      }
    }
  }
}

}  // namespace

void checkAssets(const Content& content, Findings& out) {
  const auto materials = readTable(content.dir / "materials.json", out);
  const auto pictures = readTable(content.dir / "pictures.json", out);
  const fs::path music = content.assets / "music";
  const fs::path images = content.assets / "pictures";
  if (materials) checkMaterials(content, *materials, out);

  auto picture = [&](const std::string& file, const std::string& place, const std::string& name) {
    if (!pictures || drawnPicture(name) || pictures->contains(name) || hasImage(images, name))
      return;
    out.push_back(
        {file, place,
         "picture \"" + name + "\" is neither in pictures.json nor in " + images.string()});
  };
  for (const Scene& s : content.scenes) {
    for (std::size_t i = 0; i < s.desc->objects.size(); ++i) {
      const auto& o = s.desc->objects[i];
      const std::string place = objectPath(*s.desc, i);
      if (o.model && materials && !materials->contains(o.model->material)) {
        out.push_back({s.file, place,
                       "material \"" + o.model->material + "\" is not in content/materials.json"});
      }
      if (o.image) picture(s.file, place, o.image->picture);
      for (const auto& b : o.behaviours) {
        for (const auto& [slot, value] : b.slots) {
          if (const auto* name = std::get_if<std::string>(&value))
            picture(s.file, place + " (" + b.cls->name + "." + slot->name + ")", *name);
        }
      }
      if (o.audio && isDir(music) && !fs::exists(music / (o.audio->track + ".ogg"))) {
        out.push_back(
            {s.file, place, "track \"" + o.audio->track + "\" is not in " + music.string()});
      }
    }
  }
  for (const auto& card : platform::houseCards()) {
    picture((content.dir / "pictures.json").string(), "house card " + card.topic, card.picture);
  }
  if (pictures && materials) {
    for (const auto& [name, p] : pictures->items()) {
      if (!p.is_object() || !p.contains("bodies") || !p["bodies"].is_array()) continue;
      for (std::size_t k = 0; k < p["bodies"].size(); ++k) {
        const Json& body = p["bodies"][k];
        if (!body.is_object() || !body.contains("material") || !body["material"].is_string())
          continue;
        const std::string material = body["material"].get<std::string>();
        if (!materials->contains(material)) {
          out.push_back({(content.dir / "pictures.json").string(),
                         "/" + name + "/bodies/" + std::to_string(k),
                         "material \"" + material + "\" is not in content/materials.json"});
        }
      }
    }
  }
}

}  // namespace orrery::check
