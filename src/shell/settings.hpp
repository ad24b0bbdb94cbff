#pragma once

#include "engine/binding.hpp"
#include "shell/sound_button.hpp"

namespace orrery {

// The settings panel's own behaviour: opens and closes the panel and carries its music
// toggle, rating and sharing. The music toggle acts through the panel's SoundButton, which
// the content links in `soundbutton`.
class Settings : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> settingPanel;
  engine::Slot<engine::Object> settingButton;
  engine::Slot<SoundButton> soundbutton;

  void SettingButton();
  void Cross();
  void MusicToAllScenes();
  void RateUs();
  void share();

  static void declare(engine::Declaration<Settings>& d) {
    using S = Settings;
    d.name("Settings")
        .slot<&S::settingPanel>("settingPanel")
        .slot<&S::settingButton>("settingButton")
        .slot<&S::soundbutton>("soundbutton")
        .op<&S::SettingButton>("SettingButton")
        .op<&S::Cross>("Cross")
        .op<&S::MusicToAllScenes>("MusicToAllScenes")
        .op<&S::RateUs>("RateUs")
        .op<&S::share>("share");
  }
};

}  // namespace orrery
