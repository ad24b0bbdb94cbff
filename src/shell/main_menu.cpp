#include "shell/main_menu.hpp"

#include "engine/service.hpp"
#include "engine/ui.hpp"
#include "engine/world.hpp"
#include "shell/navigation.hpp"
#include "shell/store_actions.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<MainMenu>();

// The explore panel closes in two halves, this long apart, so its closing animation can play.
constexpr float kHalfDelay = 0.5f;

engine::Application& application(const engine::Behaviour& b) {
  return engine::require(b.world().platform().app, "application services");
}
}  // namespace

void MainMenu::start() {
  engine::hide(explorePanel);
}

// The back key only ever asks; it never closes the quit panel and never quits.
void MainMenu::update() {
  if (!backKeyDown(*this)) return;
  engine::show(QuitPanel);
  engine::hide(objectNamed);
}

void MainMenu::exploreButton() {
  engine::hide(exploreMainButton);
  engine::show(explorePanel);
  engine::hide(explorePanel2);
  engine::hide(objectNamed);
}

// The settings panel is the one slot the menu tests before use: a menu without one still closes.
void MainMenu::Cross() {
  if (settingPanel.object()) engine::hide(settingPanel);
  engine::show({&exploreMainButton, &settingButton, &objectNamed});
  invoke("CrossInvk", kHalfDelay);
}

void MainMenu::CrossInvk() {
  engine::hide(explorePanel);
  engine::show(explorePanel2);
}

void MainMenu::Cross1() {
  engine::setAnimatorEnabled(explorePanel2, true);
  invoke("Cross1Invk", kHalfDelay);
}

void MainMenu::Cross1Invk() {
  engine::hide(explorePanel2);
}

void MainMenu::animOff() {
  engine::setAnimatorEnabled(explorePanel, false);
}

void MainMenu::SettingButton() {
  engine::show(settingPanel);
  engine::hide(settingButton);
}

void MainMenu::yes() {
  application(*this).quit();
}

void MainMenu::No() {
  application(*this).cancelQuit();
  engine::hide(QuitPanel);
  engine::show(objectNamed);
}

void MainMenu::RateUs() {
  rateApp(world());
}

void MainMenu::share() {
  shareApp(world());
}

}  // namespace orrery
