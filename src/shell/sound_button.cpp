#include "shell/sound_button.hpp"

#include "engine/service.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<SoundButton>();
}

void SoundButton::start() {
  if (MusicOnOff* found = world().find<MusicOnOff>()) musiconOff = found->ref(found);
  UpdateIconAndVolume();
}

// The volume comes first: a button that cannot show the state still mutes.
void SoundButton::UpdateIconAndVolume() {
  engine::AudioOutput& audio = engine::require(world().platform().audio, "audio output");
  if (mutedSetting(world()) != 0) {
    audio.setVolume(0.0f);
    engine::setPicture(musicToggleButton, musicOffSprite.require());
  } else {
    audio.setVolume(1.0f);
    engine::setPicture(musicToggleButton, musicOnSprite.require());
  }
}

void SoundButton::PauseMusic() {
  if (musiconOff.unset())
    throw engine::Fault("no MusicOnOff was found when this SoundButton started");
  MusicOnOff::toggleMuted(world());
  UpdateIconAndVolume();
}

}  // namespace orrery
