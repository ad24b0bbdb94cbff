#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene_desc.hpp"
#include "engine/scene_file.hpp"

namespace orrery::check {

// One fault of the content, printed as "FILE: PLACE: WHAT".
struct Finding {
  std::string file;
  std::string place;
  std::string what;
  bool operator==(const Finding&) const = default;
  // Spelled out: the web build's standard library has no three-way comparison of strings.
  bool operator<(const Finding& o) const {
    return std::tie(file, place, what) < std::tie(o.file, o.place, o.what);
  }
};
using Findings = std::vector<Finding>;

// A scene of the content that loaded: its name, its file and what the loader made of it.
struct Scene {
  std::string name;
  std::string file;
  std::shared_ptr<const engine::SceneDesc> desc;
};

// What the code reaches by itself: the scenes its steps load (scene -> the first "CLASS.OP"
// found loading it) and the operations its delayed calls run ("CLASS.OP").
struct CodeReach {
  std::map<std::string, std::string> loads;
  std::set<std::string> delayedCalls;
};

// What every check reads: the content folder, the build's assets and the scenes that loaded.
struct Content {
  std::filesystem::path dir;
  std::filesystem::path assets;
  engine::SceneLibrary* library = nullptr;
  std::vector<Scene> scenes;
  CodeReach code;

  bool hasScene(const std::string& name) const;
};

// The path of object `index` of a scene, "/A/B".
std::string objectPath(const engine::SceneDesc& scene, std::size_t index);

// Runs every behaviour class's steps in fixtures, with the content's scenes to load.
CodeReach exploreCode(const Content& content);

// Each check adds what it finds.
void checkSlots(const Content& content, Findings& out);         // empty slots
void checkReachable(const Content& content, Findings& out);     // operations no control calls
void checkSceneNames(const Content& content, Findings& out);    // scenes the code loads
void checkAssets(const Content& content, Findings& out);        // materials, maps, pictures, music
void checkPlaceholders(const Content& content, Findings& out);  // texts left unwritten
void checkLayout(const Content& content, Findings& out);        // controls off screen or covered
void checkHouseStyle(const Content& content, Findings& out);  // units, minus signs, terms, headings
void checkFactsFigures(const Content& content, Findings& out);  // figures the facts table holds

}  // namespace orrery::check
