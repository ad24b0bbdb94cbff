#pragma once

#include "engine/binding.hpp"

namespace orrery {

// The solar-system screen: a main panel with nine reading panels, a model view of the whole
// system with name labels, a picture view, the scene-changer panel and four links straight to
// other topics. Its state is nothing but the objects its slots show.
class SolarSystemScript : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> SolarSystemModel;
  engine::Slot<engine::Object> threedView;
  engine::Slot<engine::Object> picThreeDBack;
  engine::Slot<engine::Object> pictures;
  engine::Slot<engine::Object> picturesPanel;
  engine::Slot<engine::Object> doYouKnowPanel;
  engine::Slot<engine::Object> planetPanel;
  engine::Slot<engine::Object> inDepthPanel;
  engine::Slot<engine::Object> tenThingsPanel;
  engine::Slot<engine::Object> byNumberPanel;
  engine::Slot<engine::Object> asteroidPanel;
  engine::Slot<engine::Object> moonPanel;
  engine::Slot<engine::Object> cometPanel;
  engine::Slot<engine::Object> starPanel;
  engine::Slot<engine::Object> mainSolarPanel;
  engine::Slot<engine::Object> mainSolarPanel1;
  engine::Slot<engine::Object> crossButton;
  engine::Slot<engine::Object> namedSceneObjects;
  engine::Slot<engine::Object> sceneChangerPanel;
  engine::Slot<engine::Object> sceneChangeBtn;

  // The screen as a whole.
  void SceneChangerButton();
  void cross();
  void CrossInvk();
  void MainCross();
  void SceneChangeCross();
  void ToMainSolarPanel();
  void ExplorePlanets();
  void ExploreAsteroids();
  void ExploreMoons();
  void ExploreStar();

  // The model view and the picture view.
  void ThreeDView();
  void PictureView();
  void PicThreeBack();

  // The reading panels.
  void DoYouKnow();
  void ToPlanetPanel();
  void ToInDepthPlanet();
  void To10ThingsPanel();
  void TobyNumberPanel();
  void ToAsteroidPanel();
  void ToMoonPanel();
  void ToCometPanel();
  void ToStar();

  static void declare(engine::Declaration<SolarSystemScript>& d) {
    d.name("SolarSystemScript")
        .slot<&SolarSystemScript::SolarSystemModel>("SolarSystemModel")
        .slot<&SolarSystemScript::threedView>("threedView")
        .slot<&SolarSystemScript::picThreeDBack>("picThreeDBack")
        .slot<&SolarSystemScript::pictures>("pictures")
        .slot<&SolarSystemScript::picturesPanel>("picturesPanel")
        .slot<&SolarSystemScript::doYouKnowPanel>("doYouKnowPanel")
        .slot<&SolarSystemScript::planetPanel>("planetPanel")
        .slot<&SolarSystemScript::inDepthPanel>("inDepthPanel")
        .slot<&SolarSystemScript::tenThingsPanel>("tenThingsPanel")
        .slot<&SolarSystemScript::byNumberPanel>("byNumberPanel")
        .slot<&SolarSystemScript::asteroidPanel>("asteroidPanel")
        .slot<&SolarSystemScript::moonPanel>("moonPanel")
        .slot<&SolarSystemScript::cometPanel>("cometPanel")
        .slot<&SolarSystemScript::starPanel>("starPanel")
        .slot<&SolarSystemScript::mainSolarPanel>("mainSolarPanel")
        .slot<&SolarSystemScript::mainSolarPanel1>("mainSolarPanel1")
        .slot<&SolarSystemScript::crossButton>("crossButton")
        .slot<&SolarSystemScript::namedSceneObjects>("namedSceneObjects")
        .slot<&SolarSystemScript::sceneChangerPanel>("sceneChangerPanel")
        .slot<&SolarSystemScript::sceneChangeBtn>("sceneChangeBtn")
        .op<&SolarSystemScript::SceneChangerButton>("SceneChangerButton")
        .op<&SolarSystemScript::cross>("cross")
        .op<&SolarSystemScript::CrossInvk>("CrossInvk")
        .op<&SolarSystemScript::MainCross>("MainCross")
        .op<&SolarSystemScript::SceneChangeCross>("SceneChangeCross")
        .op<&SolarSystemScript::ToMainSolarPanel>("ToMainSolarPanel")
        .op<&SolarSystemScript::ExplorePlanets>("ExplorePlanets")
        .op<&SolarSystemScript::ExploreAsteroids>("ExploreAsteroids")
        .op<&SolarSystemScript::ExploreMoons>("ExploreMoons")
        .op<&SolarSystemScript::ExploreStar>("ExploreStar")
        .op<&SolarSystemScript::ThreeDView>("ThreeDView")
        .op<&SolarSystemScript::PictureView>("PictureView")
        .op<&SolarSystemScript::PicThreeBack>("PicThreeBack")
        .op<&SolarSystemScript::DoYouKnow>("DoYouKnow")
        .op<&SolarSystemScript::ToPlanetPanel>("ToPlanetPanel")
        .op<&SolarSystemScript::ToInDepthPlanet>("ToInDepthPlanet")
        .op<&SolarSystemScript::To10ThingsPanel>("To10ThingsPanel")
        .op<&SolarSystemScript::TobyNumberPanel>("TobyNumberPanel")
        .op<&SolarSystemScript::ToAsteroidPanel>("ToAsteroidPanel")
        .op<&SolarSystemScript::ToMoonPanel>("ToMoonPanel")
        .op<&SolarSystemScript::ToCometPanel>("ToCometPanel")
        .op<&SolarSystemScript::ToStar>("ToStar")
        .onUpdate<&SolarSystemScript::update>();
  }

 private:
  using Member = engine::Slot<engine::Object> SolarSystemScript::*;

  void update();
  // Shows `panel`, then hides the other eight reading panels, the scene-change control, the
  // close control and the model.
  void openReadingPanel(Member panel);
};

}  // namespace orrery
