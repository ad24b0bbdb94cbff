// Every public operation of a screen's controller is called by one of the scene's controls or
// animation events, or by the controller's own delayed calls: the controllers declare public
// what the content is meant to reach. The shell's services (ad_manager, MusicOnOff,
// SoundButton, Settings, SceneChanger, SceneLink) offer operations that code and several
// screens share, and a screen uses those it needs.
#include <array>
#include <set>
#include <string_view>

#include "app/check/findings.hpp"
#include "engine/binding.hpp"

namespace orrery::check {

namespace {
// The controllers of the screens: src/screens' and the main menu's.
constexpr std::array<std::string_view, 8> kControllers = {
    "MainMenu",   "SolarSystemScript", "PlanetScript",  "PlanetInside",
    "MoonScript", "SmallBodiesScript", "RegionsScript", "StarsScript",
};
bool controller(const std::string& name) {
  for (auto c : kControllers) {
    if (c == name) return true;
  }
  return false;
}
}  // namespace

void checkReachable(const Content& content, Findings& out) {
  for (const Scene& s : content.scenes) {
    const auto& objects = s.desc->objects;
    std::set<const engine::OpInfo*> called;
    for (const auto& o : objects) {
      if (o.button) {
        for (const auto& t : *o.button) called.insert(t.op);
      }
      if (o.animator) {
        for (const auto& [time, t] : o.animator->events) called.insert(t.op);
      }
    }
    std::set<const engine::ClassInfo*> seen;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      for (const auto& b : objects[i].behaviours) {
        if (!controller(b.cls->name) || !seen.insert(b.cls).second) continue;
        for (const engine::OpInfo& op : b.cls->ops) {
          if (!op.isPublic || called.count(&op) ||
              content.code.delayedCalls.count(b.cls->name + "." + op.name))
            continue;
          out.push_back({s.file, objectPath(*s.desc, i),
                         b.cls->name + "." + op.name + " is called by no control or animation"});
        }
      }
    }
  }
}

}  // namespace orrery::check
