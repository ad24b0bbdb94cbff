#pragma once

#include "engine/binding.hpp"

namespace orrery {

// The regions screen: a main panel listing the space beyond the solar system, the Kuiper belt
// and the Oort cloud, a region panel with reading panels for each, a model view of the solar
// system with its regions, and a picture view.
class RegionsScript : public engine::Behaviour {
 public:
  using Panel = engine::Slot<engine::Object>;

  Panel regionPanel, regionthreedView, regionPicView, regionPicPanel, regionThreePicBack;
  Panel beyondMainPanel, beyondInDepthPanel, beyond10ThingPanel, beyondTriviaPanel,
      beyondFactsPanel;
  Panel kuiperMainPanel, kuiperInDepthPanel, kuiperOverViewPanel, kuiper10ThingPanel;
  Panel OortMainPanel, OortOverViewPanel, OortInDepthPanel, Oort10ThingPanel;
  Panel apearButon, beyondCross, kuiperCross, oortCross;
  Panel belt, regionSolarSystem, objectNames, sceneChangerPanel, sceneChangeBtn;

  // The screen
  void SceneChangerButton();
  void Cross();
  void CrossingRegionsPanels();
  void MainCrossbtn();
  void regionCrosBtn();
  void ApearClicked();
  // The views
  void Region3DView();
  void REgionPics();
  void RegionisBack();
  // Beyond the solar system
  void BeyondSS();
  void BeyondInDepth();
  void BeyondFact();
  void BeyondTenThing();
  void BeyondTrivia();
  // The Kuiper belt
  void KuiperBelt();
  void KuiperInDepth();
  void KuiperOverView();
  void KuiperTenThing();
  // The Oort cloud
  void OortCloud();
  void OortInDepth();
  void OortOverView();
  void OortTenThing();

  static void declare(engine::Declaration<RegionsScript>& d) {
    using R = RegionsScript;
    d.name("RegionsScript")
        .slot<&R::regionPanel>("regionPanel")
        .slot<&R::regionthreedView>("regionthreedView")
        .slot<&R::regionPicView>("regionPicView")
        .slot<&R::regionPicPanel>("regionPicPanel")
        .slot<&R::regionThreePicBack>("regionThreePicBack")
        .slot<&R::beyondMainPanel>("beyondMainPanel")
        .slot<&R::beyondInDepthPanel>("beyondInDepthPanel")
        .slot<&R::beyond10ThingPanel>("beyond10ThingPanel")
        .slot<&R::beyondTriviaPanel>("beyondTriviaPanel")
        .slot<&R::beyondFactsPanel>("beyondFactsPanel")
        .slot<&R::kuiperMainPanel>("kuiperMainPanel")
        .slot<&R::kuiperInDepthPanel>("kuiperInDepthPanel")
        .slot<&R::kuiperOverViewPanel>("kuiperOverViewPanel")
        .slot<&R::kuiper10ThingPanel>("kuiper10ThingPanel")
        .slot<&R::OortMainPanel>("OortMainPanel")
        .slot<&R::OortOverViewPanel>("OortOverViewPanel")
        .slot<&R::OortInDepthPanel>("OortInDepthPanel")
        .slot<&R::Oort10ThingPanel>("Oort10ThingPanel")
        .slot<&R::apearButon>("apearButon")
        .slot<&R::beyondCross>("beyondCross")
        .slot<&R::kuiperCross>("kuiperCross")
        .slot<&R::oortCross>("oortCross")
        .slot<&R::belt>("belt")
        .slot<&R::regionSolarSystem>("regionSolarSystem")
        .slot<&R::objectNames>("objectNames")
        .slot<&R::sceneChangerPanel>("sceneChangerPanel")
        .slot<&R::sceneChangeBtn>("sceneChangeBtn")
        .op<&R::SceneChangerButton>("SceneChangerButton")
        .op<&R::Cross>("Cross")
        .op<&R::CrossingRegionsPanels>("CrossingRegionsPanels")
        .op<&R::MainCrossbtn>("MainCrossbtn")
        .op<&R::regionCrosBtn>("regionCrosBtn")
        .op<&R::ApearClicked>("ApearClicked")
        .op<&R::Region3DView>("Region3DView")
        .op<&R::REgionPics>("REgionPics")
        .op<&R::RegionisBack>("RegionisBack")
        .op<&R::BeyondSS>("BeyondSS")
        .op<&R::BeyondInDepth>("BeyondInDepth")
        .op<&R::BeyondFact>("BeyondFact")
        .op<&R::BeyondTenThing>("BeyondTenThing")
        .op<&R::BeyondTrivia>("BeyondTrivia")
        .op<&R::KuiperBelt>("KuiperBelt")
        .op<&R::KuiperInDepth>("KuiperInDepth")
        .op<&R::KuiperOverView>("KuiperOverView")
        .op<&R::KuiperTenThing>("KuiperTenThing")
        .op<&R::OortCloud>("OortCloud")
        .op<&R::OortInDepth>("OortInDepth")
        .op<&R::OortOverView>("OortOverView")
        .op<&R::OortTenThing>("OortTenThing")
        .onUpdate<&R::update>();
  }

 private:
  void update();
};

}  // namespace orrery
