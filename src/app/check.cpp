#include "app/check.hpp"

#include <iostream>
#include <string>
#include <vector>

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

int checkMain(int argc, char** argv, const std::filesystem::path& defaultContent) {
  std::filesystem::path content = defaultContent;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else {
      std::cerr << "usage: orrery check [--content DIR]\n";
      return 2;
    }
  }
  engine::SceneLibrary library(content);
  const auto names = library.sceneNames();
  if (names.empty()) {
    std::cerr << "orrery check: no scenes in " << (content / "scenes").string() << "\n";
    return 2;
  }
  int bad = 0;
  for (const auto& name : names) {
    try {
      const auto scene = library.load(name);
      std::cout << name << ": " << scene->objects.size() << " objects\n";
      warnOfKeptHostsBelowRoots(content / "scenes" / (name + ".json"), *scene);
    } catch (const engine::SceneFileError& e) {
      std::cerr << e.what() << "\n";
      ++bad;
    } catch (const std::exception& e) {
      // The loader reports its faults as SceneFileError; anything else is still one line.
      std::cerr << name << ": cannot load: " << e.what() << "\n";
      ++bad;
    }
  }
  std::cout << names.size() - static_cast<std::size_t>(bad) << " of " << names.size()
            << " scenes sound\n";
  return bad ? 2 : 0;
}

}  // namespace orrery
