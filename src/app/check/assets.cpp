// What the scenes name outside themselves is there: each model's material in
// content/materials.json and the maps each material names in the build's assets; each picture
// in content/pictures.json or as an image of the assets; each music track. A table the content
// does not have yet, or an assets folder the build has not filled, is not checked.
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/check/findings.hpp"
#include "app/check/media.hpp"
#include "engine/binding.hpp"
#include "engine/content_path.hpp"
#include "engine/file_io.hpp"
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
  if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
  std::string text, error;
  if (!engine::readFile(file, engine::file_cap::kJson, text, error)) {
    out.push_back(
        {file.string(), "/", error.substr(std::min(error.size(), file.string().size() + 2))});
    return std::nullopt;
  }
  Json j = Json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    out.push_back({file.string(), "/", "is not a JSON object of names"});
    return std::nullopt;
  }
  return j;
}

// Each file the content names is decoded once, however many name it; a fault is reported where
// it is first named.
class Decoded {
 public:
  // True for a file already decoded or found sound now; false after adding the finding.
  bool sound(const fs::path& file, std::string (*fault)(const fs::path&), const std::string& in,
             const std::string& place, Findings& out) {
    const auto [it, fresh] = seen_.emplace(file.string(), std::string());
    if (fresh) it->second = fault(file);
    if (it->second.empty()) return true;
    if (fresh) out.push_back({in, place, it->second});
    return false;
  }

 private:
  std::map<std::string, std::string> seen_;
};

bool isDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Pictures the interface draws itself: the look of a control or a panel, and drawn icons.
bool drawnPicture(const std::string& name) {
  return engine::isLookPicture(name) || name.rfind("icon-", 0) == 0;
}

void checkMaterials(const Content& content, const Json& materials, Decoded& decoded,
                    Findings& out) {
  const fs::path file = content.dir / "materials.json";
  const fs::path maps = content.assets / "maps";
  if (!isDir(maps)) return;
  for (const auto& [name, m] : materials.items()) {
    if (!m.is_object()) continue;
    for (const char* key : {"map", "night", "clouds", "normal"}) {
      const auto it = m.find(key);
      if (it == m.end() || !it->is_string()) continue;
      const std::string map = it->get<std::string>();
      const std::string place = "/" + name + "/" + key;
      if (!engine::staysInside(map)) {
        out.push_back(
            {file.string(), place, "map \"" + map + "\" is not a name inside " + maps.string()});
      } else if (const auto found = engine::findImageFile(maps, map); found.empty()) {
        out.push_back({file.string(), place, "map \"" + map + "\" is not in " + maps.string()});
      } else {
        decoded.sound(found, imageFault, file.string(), place, out);
      }
    }
  }
}

// The interface's fonts, which every screen draws its texts with.
void checkFonts(const Content& content, Decoded& decoded, Findings& out) {
  const fs::path fonts = content.assets / "fonts";
  if (!isDir(fonts)) return;
  for (const char* name : {"ui-regular.ttf", "ui-bold.ttf", "ui-italic.ttf"}) {
    const fs::path file = fonts / name;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) {
      out.push_back({fonts.string(), name, "the interface's font is missing"});
      continue;
    }
    decoded.sound(file, fontFault, fonts.string(), name, out);
  }
}

}  // namespace

void checkAssets(const Content& content, Findings& out) {
  const auto materials = readTable(content.dir / "materials.json", out);
  const auto pictures = readTable(content.dir / "pictures.json", out);
  const fs::path music = content.assets / "music";
  const fs::path images = content.assets / "pictures";
  Decoded decoded;
  if (materials) checkMaterials(content, *materials, decoded, out);
  checkFonts(content, decoded, out);

  auto picture = [&](const std::string& file, const std::string& place, const std::string& name) {
    if (drawnPicture(name) || (pictures && pictures->contains(name))) return;
    if (const auto found = engine::findImageFile(images, name); !found.empty()) {
      decoded.sound(found, imageFault, file, place, out);
      return;
    }
    if (!pictures) return;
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
      // By the rule the window plays tracks by: a plain file name of the music folder.
      if (o.audio && !engine::plainFileName(o.audio->track)) {
        out.push_back({s.file, place,
                       "track \"" + o.audio->track + "\" is not a file name of " + music.string()});
      } else if (o.audio && isDir(music)) {
        if (const auto found = engine::findTrack(music, o.audio->track); found.empty()) {
          out.push_back(
              {s.file, place, "track \"" + o.audio->track + "\" is not in " + music.string()});
        } else {
          decoded.sound(found, trackFault, s.file, place, out);
        }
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
