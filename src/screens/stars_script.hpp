#pragma once

#include "engine/binding.hpp"

namespace orrery {

// The sun's screen: a main panel with four reading panels, a model view in which the sun's
// interior takes the place of the whole sun, and a picture view.
class StarsScript : public engine::Behaviour {
 public:
  using Panel = engine::Slot<engine::Object>;

  Panel sun3DView, sunPicView, sunPicThreeBack, sunPicPanel;
  Panel sunOverViewPanel, sunInDethPanel, sunFactsPanel, sun10ThingsPanel;
  Panel sunAllIt, sunInside, sunMainPanel, sunNamed, apearButtonMain, apearbtns;
  Panel sceneChangerPanel, sceneChangeBtn;

  // The screen
  void SceneChangerButton();
  void Cross();
  void mainCross();
  void changeBtnStarCros();
  void mainApearButton();
  // The views
  void SunThreeView();
  void SunPics();
  void SunPicThreBack();
  // The reading panels
  void SunOverView();
  void SunInDepth();
  void SunFacts();
  void SunTenThings();

  static void declare(engine::Declaration<StarsScript>& d) {
    using S = StarsScript;
    d.name("StarsScript")
        .slot<&S::sun3DView>("sun3DView")
        .slot<&S::sunPicView>("sunPicView")
        .slot<&S::sunPicThreeBack>("sunPicThreeBack")
        .slot<&S::sunPicPanel>("sunPicPanel")
        .slot<&S::sunOverViewPanel>("sunOverViewPanel")
        .slot<&S::sunInDethPanel>("sunInDethPanel")
        .slot<&S::sunFactsPanel>("sunFactsPanel")
        .slot<&S::sun10ThingsPanel>("sun10ThingsPanel")
        .slot<&S::sunAllIt>("sunAllIt")
        .slot<&S::sunInside>("sunInside")
        .slot<&S::sunMainPanel>("sunMainPanel")
        .slot<&S::sunNamed>("sunNamed")
        .slot<&S::apearButtonMain>("apearButtonMain")
        .slot<&S::apearbtns>("apearbtns")
        .slot<&S::sceneChangerPanel>("sceneChangerPanel")
        .slot<&S::sceneChangeBtn>("sceneChangeBtn")
        .op<&S::SceneChangerButton>("SceneChangerButton")
        .op<&S::Cross>("Cross")
        .op<&S::mainCross>("mainCross")
        .op<&S::changeBtnStarCros>("changeBtnStarCros")
        .op<&S::mainApearButton>("mainApearButton")
        .op<&S::SunThreeView>("SunThreeView")
        .op<&S::SunPics>("SunPics")
        .op<&S::SunPicThreBack>("SunPicThreBack")
        .op<&S::SunOverView>("SunOverView")
        .op<&S::SunInDepth>("SunInDepth")
        .op<&S::SunFacts>("SunFacts")
        .op<&S::SunTenThings>("SunTenThings")
        .onUpdate<&S::update>();
  }

 private:
  void update();
};

}  // namespace orrery
