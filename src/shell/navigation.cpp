#include "shell/navigation.hpp"

#include "engine/world.hpp"
#include "shell/ad_manager.hpp"

namespace orrery {

void adTrigger(const engine::Behaviour& from) {
  ad_manager::trigger(from.world());
}

void navigate(engine::Behaviour& from, std::string_view scene, Ad ad) {
  engine::World& w = from.world();
  w.loadScene(scene);
  if (ad == Ad::Trigger) ad_manager::trigger(w);
}

void returnToMenu(engine::Behaviour& from, Ad ad) {
  navigate(from, kMainMenuScene, ad);
}

bool backKeyDown(const engine::Behaviour& from) {
  return from.world().input().backDown;
}

void backKeyRule(engine::Behaviour& from, Ad ad) {
  if (backKeyDown(from)) returnToMenu(from, ad);
}

}  // namespace orrery
