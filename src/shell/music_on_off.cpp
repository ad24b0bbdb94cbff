#include "shell/music_on_off.hpp"

#include "engine/service.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<MusicOnOff>();

engine::SettingsStore& settings(engine::World& w) {
  return engine::require(w.platform().settings, "settings store");
}
}  // namespace

int mutedSetting(engine::World& world) {
  return settings(world).getInt(kMutedSetting).value_or(0);
}

void MusicOnOff::create() {
  if (MusicOnOff* holder = instance.get(); holder && holder != this) {
    world().removeAtEndOfFrame(host());
    return;
  }
  instance.set(*this);
  world().keepAcrossLoads(host());
}

void MusicOnOff::ToggleSounds() {
  toggleMuted(world());
}

void MusicOnOff::toggleMuted(engine::World& world) {
  settings(world).setInt(kMutedSetting, mutedSetting(world) == 0 ? 1 : 0);
}

}  // namespace orrery
