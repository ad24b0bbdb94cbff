#include "app/check.hpp"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/check/findings.hpp"
#include "app/drive/driver.hpp"
#include "engine/binding.hpp"
#include "engine/scene_file.hpp"

namespace orrery {

namespace {

// A behaviour that keeps its host across loads moves a host that is not a root to the roots
// when it is created: the content then says one place and the running app another.
void warnOfKeptHostsBelowRoots(const std::filesystem::path& file, const engine::SceneDesc& scene) {
  std::vector<std::string> paths;
  paths.reserve(scene.objects.size());
  for (const auto& o : scene.objects) {
    paths.push_back((o.parent ? paths[*o.parent] : std::string()) + "/" + o.name);
    if (!o.parent) continue;
    for (const auto& b : o.behaviours) {
      if (!b.cls->keepsHostAcrossLoads) continue;
      std::cerr << "orrery check: warning: " << file.string() << ": " << paths.back() << ": "
                << b.cls->name << " keeps its object across scene loads, which moves it out of "
                << paths[*o.parent] << " to /" << o.name << "\n";
      break;
    }
  }
}

}  // namespace

namespace check {

bool Content::hasScene(const std::string& name) const {
  return library && library->has(name);
}

std::string objectPath(const engine::SceneDesc& scene, std::size_t index) {
  std::string path;
  for (std::optional<std::size_t> i = index; i; i = scene.objects[*i].parent) {
    path.insert(0, "/" + scene.objects[*i].name);
  }
  return path;
}

}  // namespace check

int checkMain(int argc, char** argv, const std::filesystem::path& defaultContent) {
  std::filesystem::path content = defaultContent;
  std::filesystem::path assets = drive::defaultAssets();
  bool assetsNamed = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--content" || a == "--assets") && i + 1 < argc) {
      (a == "--content" ? content : assets) = argv[++i];
      assetsNamed = assetsNamed || a == "--assets";
    } else {
      std::cerr << "usage: orrery check [--content DIR] [--assets DIR]\n";
      return 2;
    }
  }
  // A folder named and not there is a misspelling, not a build that made no assets yet: checking
  // nothing of it would pass for a sound one.
  std::error_code ec;
  if (assetsNamed && !std::filesystem::is_directory(assets, ec)) {
    std::cerr << "orrery check: --assets " << assets.string() << ": no such folder\n";
    return 2;
  }
  engine::SceneLibrary library(content);
  const auto names = library.sceneNames();
  if (names.empty()) {
    std::cerr << "orrery check: no scenes in " << (content / "scenes").string() << "\n";
    return 2;
  }

  check::Content c{content, assets, &library, {}, {}};
  int bad = 0;
  for (const auto& name : names) {
    try {
      auto desc = library.load(name);
      std::cout << name << ": " << desc->objects.size() << " objects\n";
      warnOfKeptHostsBelowRoots(content / "scenes" / (name + ".json"), *desc);
      c.scenes.push_back({name, (content / "scenes" / (name + ".json")).string(), desc});
    } catch (const engine::SceneFileError& e) {
      std::cout << e.what() << "\n";
      ++bad;
    } catch (const std::exception& e) {
      // The loader reports its faults as SceneFileError; anything else is still one line.
      std::cout << name << ": cannot load: " << e.what() << "\n";
      ++bad;
    }
  }

  c.code = check::exploreCode(c);
  check::Findings found;
  check::checkSlots(c, found);
  check::checkReachable(c, found);
  check::checkSceneNames(c, found);
  check::checkAssets(c, found);
  check::checkPlaceholders(c, found);
  check::checkLayout(c, found);
  check::checkHouseStyle(c, found);
  check::checkFactsFigures(c, found);
  // One line for each fault, however many states or checks came upon it.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (const auto& f : found) std::cout << f.file << ": " << f.place << ": " << f.what << "\n";

  std::cout << names.size() - static_cast<std::size_t>(bad) << " of " << names.size()
            << " scenes sound, " << found.size() << (found.size() == 1 ? " finding" : " findings")
            << "\n";
  return bad || !found.empty() ? 2 : 0;
}

}  // namespace orrery
