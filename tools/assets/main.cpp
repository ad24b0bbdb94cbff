// orrery_asset_tool: makes the build's asset folder.
//   maps    --table FILE --out DIR [--jobs N] [--stamp FILE]
//   music   --out FILE.ogg [--wav FILE.wav] [--seconds S]
//   credits --table FILE --licences FILE --out DIR
//   preview --out DIR --sheet FILE.png NAME...      (a contact sheet of lit globes)
//   small-maps --scene FILE --materials FILE --maps DIR --out DIR [--width N] [--list yes]
//           (small copies of the maps a scene draws with, for a page's first screen; with
//           --list, their names only)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "audio_file.hpp"
#include "credits.hpp"
#include "map_maker.hpp"
#include "music.hpp"
#include "preview.hpp"
#include "small_maps.hpp"
#include "table.hpp"

namespace {

namespace fs = std::filesystem;

struct Args {
  std::string command;
  std::map<std::string, std::string> options;
  std::vector<std::string> rest;

  std::string need(const std::string& key) const {
    const auto it = options.find(key);
    if (it == options.end()) throw std::runtime_error(command + ": needs --" + key);
    return it->second;
  }
  std::string get(const std::string& key, const std::string& fallback) const {
    const auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
  }
};

Args parse(int argc, char** argv) {
  Args a;
  if (argc < 2)
    throw std::runtime_error("usage: orrery_asset_tool maps|music|credits|preview|small-maps ...");
  a.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string s = argv[i];
    if (s.rfind("--", 0) == 0) {
      if (i + 1 >= argc) throw std::runtime_error(s + ": needs a value");
      a.options[s.substr(2)] = argv[++i];
    } else {
      a.rest.push_back(s);
    }
  }
  return a;
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot read");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
  if (!out) throw std::runtime_error(file.string() + ": cannot write");
}

void touch(const fs::path& file) {
  writeText(file, "made\n");
}

int maps(const Args& a) {
  const assets::Table table = assets::readTable(a.need("table"));
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int jobs = std::stoi(a.get("jobs", std::to_string(std::min(cores, 4))));
  const fs::path out = a.need("out");
  // Files of maps no longer in the table would otherwise ship on, uncredited.
  if (fs::exists(out / "maps")) fs::remove_all(out / "maps");
  assets::makeMaps(table, out, jobs);
  if (a.options.contains("stamp")) touch(a.need("stamp"));
  return 0;
}

int music(const Args& a) {
  assets::MusicSettings s;
  s.seconds = std::stod(a.get("seconds", std::to_string(s.seconds)));
  const std::vector<float> samples = assets::renderAmbience(s);
  const fs::path out = a.need("out");
  fs::create_directories(out.parent_path());
  const std::size_t frames = samples.size() / 2;
  assets::writeOggVorbis(out, samples, s.sampleRate, 0.3f,
                         {{"TITLE", "Space ambience"},
                          {"ARTIST", "Orrery"},
                          {"LICENSE", "GPL-3.0-or-later"},
                          // Loop points that players such as SDL_mixer honour sample for sample.
                          {"LOOPSTART", "0"},
                          {"LOOPLENGTH", std::to_string(frames)}});
  if (a.options.contains("wav")) assets::writeWav(a.need("wav"), samples, s.sampleRate);
  return 0;
}

int credits(const Args& a) {
  const assets::Table table = assets::readTable(a.need("table"));
  const auto licences = assets::readLicences(a.need("licences"));
  const auto list = assets::makeCredits(table, licences, readText);
  const fs::path out = a.need("out");
  std::vector<std::string> present;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), out).generic_string();
    if (rel != "credits.json" && rel != "credits.md") present.push_back(rel);
  }
  const auto mismatch = assets::compare(list, present);
  for (const auto& f : mismatch.uncredited)
    std::cerr << out.string() << "/" << f << ": no credit\n";
  for (const auto& f : mismatch.missing)
    std::cerr << out.string() << "/" << f << ": credited, not made\n";
  if (!mismatch.uncredited.empty() || !mismatch.missing.empty()) return 1;
  writeText(out / "credits.json", assets::creditsJson(list));
  writeText(out / "credits.md", assets::creditsMarkdown(list));
  return 0;
}

int preview(const Args& a) {
  const assets::Image sheet = assets::previewSheet(a.need("out"), a.rest, 200);
  assets::writePng(sheet, a.need("sheet"));
  return 0;
}

nlohmann::json readJson(const std::string& path) {
  const nlohmann::json j = nlohmann::json::parse(readText(path), nullptr, false, true);
  if (j.is_discarded()) throw std::runtime_error(path + ": not JSON");
  return j;
}

int smallMaps(const Args& a) {
  const auto maps = assets::mapsOfScene(readJson(a.need("scene")), readJson(a.need("materials")));
  if (a.get("list", "no") == "yes") {
    for (const auto& name : maps) std::cout << name << "\n";
    return 0;
  }
  const fs::path out = a.need("out");
  if (fs::exists(out)) fs::remove_all(out);
  const int width = std::stoi(a.get("width", "512"));
  const auto missing = assets::writeSmallMaps(maps, a.need("maps"), out, width);
  for (const auto& name : missing) std::cerr << a.need("maps") << "/" << name << ": no map\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Args a = parse(argc, argv);
    if (a.command == "maps") return maps(a);
    if (a.command == "music") return music(a);
    if (a.command == "credits") return credits(a);
    if (a.command == "preview") return preview(a);
    if (a.command == "small-maps") return smallMaps(a);
    throw std::runtime_error("unknown command " + a.command);
  } catch (const std::exception& e) {
    std::cerr << "orrery_asset_tool: " << e.what() << "\n";
    return 1;
  }
}
