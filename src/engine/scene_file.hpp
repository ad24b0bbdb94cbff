#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_desc.hpp"
#include "engine/world.hpp"

namespace engine {

// Scene files: one JSON file per scene, content/scenes/NAME.json, describing the object tree,
// each object's parts and behaviours, and slots that name objects by path. Pieces of tree that
// recur are templates: content/templates/NAME.json, or a scene's own "templates" section,
// instantiated with {"use": NAME, "with": {PARAM: VALUE}}; "${PARAM}" in a template's strings
// is replaced. docs/scene-files.md describes the format.
//
// A file is checked whole before anything is made from it. Every fault is reported as
// "FILE: PLACE: WHAT", PLACE being the JSON pointer of the offending value (or the line and
// column of a syntax error).

class SceneFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TemplateFile {
  std::string file;
  std::string text;
  std::string error;  // why the file could not be read, said where a scene uses it
};
using TemplateFiles = std::map<std::string, TemplateFile, std::less<>>;

// Parses and checks one scene. `templates` are the shared templates, by name; `texts` the folder
// that "textFile" paths are read from (none: a scene that names a text file fails).
std::shared_ptr<SceneDesc> parseScene(std::string_view text, const std::string& file,
                                      const std::string& sceneName, const TemplateFiles& templates,
                                      const std::filesystem::path& texts = {},
                                      const std::filesystem::path& assets = {});

// The scenes and templates of a content folder.
class SceneLibrary : public SceneSource {
 public:
  // `assetDir`: the build's assets, whose generated texts ({"asset": "credits.md"}) a scene
  // may show; without it such a text reads as a short note.
  explicit SceneLibrary(std::filesystem::path contentDir, std::filesystem::path assetDir = {});

  std::shared_ptr<const SceneDesc> scene(std::string_view name, std::string& error) override;
  // Throws SceneFileError naming the file, place and fault.
  std::shared_ptr<const SceneDesc> load(std::string_view name);
  std::vector<std::string> sceneNames() const;
  bool has(std::string_view name) const;

 private:
  const TemplateFiles& templates();
  std::filesystem::path dir_;
  std::filesystem::path assets_;
  std::map<std::string, std::shared_ptr<const SceneDesc>, std::less<>> cache_;
  std::optional<TemplateFiles> templates_;
};

// Scene names are file names: letters, digits, '_', '-' and '.', not starting with '.'.
bool validSceneName(std::string_view name);

}  // namespace engine
