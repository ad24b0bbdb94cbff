#pragma once

#include "engine/binding.hpp"
#include "shell/music_on_off.hpp"

namespace orrery {

// A music toggle button: applies the stored mute choice to the global volume and to the
// button's picture when it starts, and flips the choice when pressed.
class SoundButton : public engine::Behaviour {
 public:
  engine::Slot<engine::Button> musicToggleButton;
  engine::Picture musicOnSprite;
  engine::Picture musicOffSprite;

  void PauseMusic();

  static void declare(engine::Declaration<SoundButton>& d) {
    using S = SoundButton;
    d.name("SoundButton")
        .slot<&S::musicToggleButton>("musicToggleButton")
        .slot<&S::musicOnSprite>("musicOnSprite")
        .slot<&S::musicOffSprite>("musicOffSprite")
        .op<&S::PauseMusic>("PauseMusic")
        .onStart<&S::start>();
  }

 private:
  void start();
  void UpdateIconAndVolume();
  // The MusicOnOff found at start, only ever used to reach ToggleSounds. It may be a duplicate
  // holder that has removed itself since: toggling needs nothing of it.
  engine::Ref<MusicOnOff> musiconOff;
};

}  // namespace orrery
