#include "reading_panels.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>
#include <variant>

#include "engine/binding.hpp"

namespace texts_test {
namespace {

using Objects = std::vector<engine::SceneDesc::ObjectDesc>;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool hasAny(const std::string& name, std::initializer_list<const char*> words) {
  const std::string n = lower(name);
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return n.find(w) != std::string::npos; });
}

// "InDeth" is how the sun's in-depth slot is spelled.
bool namesReadingKind(const std::string& slot) {
  return hasAny(slot, {"indepth", "indeth", "fact", "faq", "question", "tenthing", "10thing",
                       "trivia", "misconcept", "overview", "whatnext", "flyby", "decade",
                       "classification", "basicfact"});
}
bool namesMoonOrRing(const std::string& slot) {
  return hasAny(slot, {"moon", "ring"});
}

bool endsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct Tree {
  const Objects& objects;
  std::vector<std::vector<std::size_t>> children;

  explicit Tree(const Objects& o) : objects(o), children(o.size()) {
    for (std::size_t i = 0; i < o.size(); ++i) {
      if (o[i].parent) children[*o[i].parent].push_back(i);
    }
  }

  bool labelledChild(std::size_t object, const char* name) const {
    return std::any_of(children[object].begin(), children[object].end(), [&](std::size_t c) {
      return objects[c].name == name && objects[c].label.has_value();
    });
  }
  // A panel whose title stays while the rest scrolls holds its Text in its scroll view, Body.
  bool isPanel(std::size_t object) const {
    if (!labelledChild(object, "Title")) return false;
    if (labelledChild(object, "Text")) return true;
    return std::any_of(children[object].begin(), children[object].end(), [&](std::size_t c) {
      return objects[c].name == "Body" && labelledChild(c, "Text");
    });
  }
  std::string path(std::size_t object, char separator) const {
    std::string p = objects[object].name;
    for (auto up = objects[object].parent; up; up = objects[*up].parent) {
      p = objects[*up].name + separator + p;
    }
    return p;
  }
};

// Calls f(slot name, object index) for every object slot of every behaviour.
void forEachObjectSlot(const engine::SceneDesc& scene,
                       const std::function<void(const std::string&, std::size_t)>& f) {
  for (const auto& object : scene.objects) {
    for (const auto& behaviour : object.behaviours) {
      for (const auto& [slot, value] : behaviour.slots) {
        if (const auto* index = std::get_if<std::size_t>(&value)) f(slot->name, *index);
      }
    }
  }
}

}  // namespace

std::vector<ReadingPanel> readingPanels(const engine::SceneDesc& scene) {
  const Tree tree(scene.objects);
  std::vector<ReadingPanel> panels;
  forEachObjectSlot(scene, [&](const std::string& slot, std::size_t object) {
    if (!tree.isPanel(object)) return;
    const bool reading =
        namesReadingKind(slot) || (namesMoonOrRing(slot) && !scene.objects[object].active &&
                                   (endsWith(slot, "Panel") || endsWith(slot, "Reading")));
    if (reading) panels.push_back({slot, "/" + tree.path(object, '/')});
  });
  return panels;
}

std::set<std::string> panelNames(const engine::SceneDesc& scene) {
  const Tree tree(scene.objects);
  std::set<std::string> names;
  forEachObjectSlot(scene, [&](const std::string& slot, std::size_t object) {
    if (tree.isPanel(object)) names.insert(slot);
  });
  for (std::size_t i = 0; i < scene.objects.size(); ++i) {
    if (tree.isPanel(i)) names.insert(tree.path(i, '.'));
  }
  return names;
}

std::map<std::string, std::set<std::string>> textFiles(const std::filesystem::path& content) {
  std::map<std::string, std::set<std::string>> files;
  const std::filesystem::path root = content / "texts";
  if (!std::filesystem::is_directory(root)) return files;
  for (const auto& scene : std::filesystem::directory_iterator(root)) {
    if (!scene.is_directory()) continue;
    for (const auto& file : std::filesystem::directory_iterator(scene.path())) {
      if (file.path().extension() == ".md") {
        files[scene.path().filename().string()].insert(file.path().stem().string());
      }
    }
  }
  return files;
}

}  // namespace texts_test
