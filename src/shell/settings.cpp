#include "shell/settings.hpp"

#include "shell/store_actions.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<Settings>();
}

void Settings::SettingButton() {
  engine::show(settingPanel);
  engine::hide(settingButton);
}

void Settings::Cross() {
  engine::hide(settingPanel);
  engine::show(settingButton);
}

void Settings::MusicToAllScenes() {
  soundbutton->PauseMusic();
}

void Settings::RateUs() {
  rateApp(world());
}

void Settings::share() {
  shareApp(world());
}

}  // namespace orrery
