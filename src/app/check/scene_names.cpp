// Every scene the app may load is in the content: those the code's operations and steps load
// (found by running them, see code_reach.cpp), those the house cards invite to, and those the
// content's scene links name.
#include "app/check/findings.hpp"
#include "engine/binding.hpp"
#include "platform/common/house_ads.hpp"

namespace orrery::check {

void checkSceneNames(const Content& content, Findings& out) {
  const auto scenesFile = [&](const std::string& name) {
    return (content.dir / "scenes" / (name + ".json")).string();
  };
  for (const auto& [scene, by] : content.code.loads) {
    if (!content.hasScene(scene))
      out.push_back({scenesFile(scene), by, "loads scene " + scene + ", which the content lacks"});
  }
  for (const auto& card : platform::houseCards()) {
    if (!content.hasScene(card.scene)) {
      out.push_back({scenesFile(card.scene), "house card " + card.topic,
                     "invites to scene " + card.scene + ", which the content lacks"});
    }
  }
  for (const Scene& s : content.scenes) {
    for (std::size_t i = 0; i < s.desc->objects.size(); ++i) {
      for (const auto& b : s.desc->objects[i].behaviours) {
        if (b.cls->name != "SceneLink") continue;
        std::string target;
        for (const auto& [field, value] : b.fields) {
          if (const auto* text = std::get_if<std::string>(&value); text && field->name == "scene")
            target = *text;
        }
        if (!content.hasScene(target)) {
          out.push_back({s.file, objectPath(*s.desc, i),
                         "SceneLink's scene \"" + target + "\" is not a scene of the content"});
        }
      }
    }
  }
}

}  // namespace orrery::check
