#pragma once

#include "engine/binding.hpp"

namespace orrery {

// The main menu: opens the explore panel and closes it in two timed halves, opens the settings
// panel, asks before quitting when the back key goes down, and rates and shares the app. It
// loads no scene and fires no ad trigger; the explore panel's topic controls belong to the
// scene's SceneChanger.
class MainMenu : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> settingPanel;
  engine::Slot<engine::Animator> explorePanel;
  engine::Slot<engine::Animator> explorePanel2;
  engine::Slot<engine::Object> QuitPanel;
  engine::Slot<engine::Object> exploreMainButton;
  engine::Slot<engine::Object> settingButton;
  engine::Slot<engine::Object> objectNamed;

  void exploreButton();
  void Cross();
  void CrossInvk();
  void Cross1();
  void Cross1Invk();
  void SettingButton();
  void yes();
  void No();
  void RateUs();
  void share();

  static void declare(engine::Declaration<MainMenu>& d) {
    using M = MainMenu;
    d.name("MainMenu")
        .slot<&M::settingPanel>("settingPanel")
        .slot<&M::explorePanel>("explorePanel")
        .slot<&M::explorePanel2>("explorePanel2")
        .slot<&M::QuitPanel>("QuitPanel")
        .slot<&M::exploreMainButton>("exploreMainButton")
        .slot<&M::settingButton>("settingButton")
        .slot<&M::objectNamed>("objectNamed")
        .op<&M::exploreButton>("exploreButton")
        .op<&M::Cross>("Cross")
        .op<&M::CrossInvk>("CrossInvk")
        .op<&M::Cross1>("Cross1")
        .op<&M::Cross1Invk>("Cross1Invk")
        .animationOp<&M::animOff>("animOff")
        .op<&M::SettingButton>("SettingButton")
        .op<&M::yes>("yes")
        .op<&M::No>("No")
        .op<&M::RateUs>("RateUs")
        .op<&M::share>("share")
        .onStart<&M::start>()
        .onUpdate<&M::update>();
  }

 private:
  void animOff();
  void start();
  void update();
};

}  // namespace orrery
