#include "table.hpp"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/json_file.hpp"

namespace assets {

namespace {

using nlohmann::json;

struct Reader {
  const std::string& where;

  [[noreturn]] void fail(const std::string& at, const std::string& what) const {
    throw std::runtime_error(where + ": " + at + ": " + what);
  }
  std::string text(const json& j, const std::string& at, const char* key, bool required) const {
    if (!j.contains(key)) {
      if (required) fail(at + "/" + key, "missing");
      return {};
    }
    if (!j[key].is_string()) fail(at + "/" + key, "not a string");
    return j[key].get<std::string>();
  }
  double number(const json& j, const std::string& at, const char* key, double fallback) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) fail(at + "/" + key, "not a number");
    return j[key].get<double>();
  }
};

Make makeOf(const std::string& word, const Reader& r, const std::string& at) {
  static const std::map<std::string, Make> words = {{"colour", Make::Colour},
                                                    {"clouds", Make::Clouds},
                                                    {"ring-strip", Make::RingStrip},
                                                    {"surface", Make::Surface},
                                                    {"uranus-rings", Make::UranusRings},
                                                    {"kuiper-belt", Make::KuiperBelt},
                                                    {"oort-cloud", Make::OortCloud}};
  const auto it = words.find(word);
  if (it == words.end()) r.fail(at, "unknown \"make\": \"" + word + "\"");
  return it->second;
}

}  // namespace

Table parseTable(const std::string& text, const std::string& where) {
  const Reader r{where};
  const json j = engine::parseJson(text, where);
  Table t;
  const json packages = j.value("packages", json::object());
  for (const auto& [key, p] : packages.items()) {
    const std::string at = "/packages/" + key;
    t.packages[key] = {r.text(p, at, "debian", true), r.text(p, at, "dir", true),
                       r.text(p, at, "copyright", true), r.text(p, at, "origin", true)};
  }
  std::set<std::string> names;
  const json maps = j.value("maps", json::array());
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const json& m = maps[i];
    const std::string at = "/maps/" + std::to_string(i);
    MapEntry e;
    e.name = r.text(m, at, "name", true);
    if (!names.insert(e.name).second) r.fail(at + "/name", "\"" + e.name + "\" listed twice");
    e.title = r.text(m, at, "title", true);
    e.make = makeOf(m.contains("make") ? r.text(m, at, "make", true) : "colour", r, at + "/make");
    e.credit = r.text(m, at, "credit", true);
    e.note = r.text(m, at, "note", false);
    const std::string from = r.text(m, at, "from", !isGenerated(e));
    if (!from.empty()) {
      const auto colon = from.find(':');
      if (colon == std::string::npos) r.fail(at + "/from", "not PACKAGE:FILE");
      e.package = from.substr(0, colon);
      e.source = from.substr(colon + 1);
      if (!t.packages.contains(e.package)) r.fail(at + "/from", "unknown package " + e.package);
    }
    if (e.make == Make::Clouds) e.clear = r.text(m, at, "clear", true);
    e.normal = r.number(m, at, "normal", 0.0);
    e.faintness = r.number(m, at, "faintness", 1.0);
    if (m.contains("size")) {
      const json& s = m["size"];
      if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() ||
          !s[1].is_number_integer()) {
        r.fail(at + "/size", "not [width, height]");
      }
      e.size = {s[0].get<int>(), s[1].get<int>()};
      if (e.size.width <= 0 || e.size.height <= 0 || e.size.width > kMapLimit.width ||
          e.size.height > kMapLimit.height) {
        r.fail(at + "/size", "outside 1x1 to 2048x1024");
      }
    }
    t.maps.push_back(e);
  }
  const json music = j.value("music", json::array());
  for (std::size_t i = 0; i < music.size(); ++i) {
    const std::string at = "/music/" + std::to_string(i);
    t.music.push_back({r.text(music[i], at, "file", true), r.text(music[i], at, "title", true),
                       r.text(music[i], at, "credit", true)});
  }
  // Other shipped files that another step of the build copies in (the interface's fonts): they
  // are credited the same way as the music.
  const json files = j.value("files", json::array());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string at = "/files/" + std::to_string(i);
    t.music.push_back({r.text(files[i], at, "file", true), r.text(files[i], at, "title", true),
                       r.text(files[i], at, "credit", true)});
  }
  return t;
}

Table readTable(const std::filesystem::path& file) {
  std::string text, error;
  if (!engine::readJsonFile(file, text, error))
    throw std::runtime_error(file.string() + ": cannot read");
  return parseTable(text, file.string());
}

bool isGenerated(const MapEntry& map) {
  return map.make == Make::Surface || map.make == Make::UranusRings ||
         map.make == Make::KuiperBelt || map.make == Make::OortCloud;
}

std::string mapFile(const MapEntry& map) {
  const bool jpeg = map.make == Make::Colour || map.make == Make::Surface;
  return "maps/" + map.name + (jpeg ? ".jpg" : ".png");
}

std::string normalFile(const MapEntry& map) {
  return map.normal > 0 ? "maps/" + map.name + "-normal.png" : std::string();
}

std::vector<std::string> plannedFiles(const Table& table) {
  std::vector<std::string> files;
  for (const auto& m : table.maps) {
    files.push_back(mapFile(m));
    if (m.normal > 0) files.push_back(normalFile(m));
  }
  for (const auto& t : table.music) files.push_back(t.file);
  return files;
}

std::vector<std::filesystem::path> sourceFiles(const Table& table) {
  std::vector<std::filesystem::path> files;
  for (const auto& m : table.maps) {
    if (m.package.empty()) continue;
    const std::filesystem::path dir = table.packages.at(m.package).dir;
    files.push_back(dir / m.source);
    if (!m.clear.empty()) files.push_back(dir / m.clear);
  }
  return files;
}

}  // namespace assets
