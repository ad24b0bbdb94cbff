// The planets screen's navigation: the main panel, the scene-changer panel, the body panels and
// their reading panels.
#include "screens/planet_script.hpp"

#include "shell/navigation.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<PlanetScript>();
}

using engine::hide;
using engine::show;

void PlanetScript::update() {
  backKeyRule(*this, Ad::Trigger);
}

void PlanetScript::showEach(std::span<const Member> slots) {
  for (Member m : slots) show(this->*m);
}

void PlanetScript::hideEach(std::span<const Member> slots) {
  for (Member m : slots) hide(this->*m);
}

void PlanetScript::hideBodyPanels() {
  for (const Panel& p : kPanels) {
    if (p.bodyPanel) hide(this->*p.slot);
  }
}

void PlanetScript::hideReadingPanels() {
  for (const Panel& p : kPanels) {
    if (!p.bodyPanel) hide(this->*p.slot);
  }
}

void PlanetScript::hideBodyAndReadingPanels() {
  for (const Panel& p : kPanels) hide(this->*p.slot);
}

// ---- screen level ----

void PlanetScript::SceneChangerButton() {
  returnToMenu(*this, Ad::Trigger);
}

void PlanetScript::Cross() {
  show(sceneChangerPanel);
  hide({&lightEnabled, &ThreedPanel, &threeDView, &pictureview});
  hideBodyPanels();
  hideEach(kSurfaceModels);
  hideEach(kInteriorModels);
  hide(planetPanel);
  adTrigger(*this);
}

void PlanetScript::SceneChangeCrossed() {
  hide(sceneChangerPanel);
  show({&planetPanel, &threeDView, &pictureview});
}

void PlanetScript::MainPanelsCross() {
  show(planetPanel);
  hideBodyPanels();
}

void PlanetScript::CrossingPlanetPanels() {
  show(sceneChangeBtn);
  hideReadingPanels();
  showEach(kCrossButtons);
  adTrigger(*this);
}

void PlanetScript::AppearButtons() {
  show(planetPanel);
  hide(planetsNamed);
  hide(sceneChangerPanel);
  show(sceneChangeBtn);
}

void PlanetScript::crossButtonVanished() {
  hide(crossVanished);
}

// ---- Mercury ----

void PlanetScript::Murcury() {
  show(mercuryPanel);
  hide({&planetPanel, &planetModel});
}

void PlanetScript::MurcuryInDepth() {
  show(murcuryInDepthPanel);
  hide({&murcuryFactPanel, &mercuryFaqPanel, &mercury10ThingPanel, &mercuryTriviaPanel,
        &mercuryMoonPanel, &sceneChangeBtn, &crossVanished});
}

void PlanetScript::MurcuryFacts() {
  show(murcuryFactPanel);
  hide({&mercuryFaqPanel, &mercury10ThingPanel, &mercuryTriviaPanel, &mercuryMoonPanel,
        &murcuryInDepthPanel, &sceneChangeBtn, &crossVanished});
}

void PlanetScript::MurcuryFaq() {
  show(mercuryFaqPanel);
  hide({&mercury10ThingPanel, &mercuryTriviaPanel, &mercuryMoonPanel, &murcuryInDepthPanel,
        &murcuryFactPanel, &sceneChangeBtn, &crossVanished});
}

void PlanetScript::MurcuryTenThing() {
  show(mercury10ThingPanel);
  hide({&mercuryFaqPanel, &mercuryTriviaPanel, &mercuryMoonPanel, &murcuryInDepthPanel,
        &murcuryFactPanel, &sceneChangeBtn, &crossVanished});
}

void PlanetScript::MercuryTrivia() {
  show(mercuryTriviaPanel);
  hide({&mercuryFaqPanel, &mercury10ThingPanel, &mercuryMoonPanel, &murcuryInDepthPanel,
        &murcuryFactPanel, &sceneChangeBtn, &crossVanished});
}

void PlanetScript::mercuryMoon() {
  show(mercuryMoonPanel);
  hide({&mercuryFaqPanel, &mercury10ThingPanel, &mercuryTriviaPanel, &murcuryInDepthPanel,
        &murcuryFactPanel, &sceneChangeBtn, &crossVanished});
}

// ---- Venus ----

void PlanetScript::Venus() {
  show(venusPanel);
  hide({&planetPanel, &planetModel});
}

void PlanetScript::VenusInDepth() {
  show(venusInDepthPanel);
  hide({&venusFactsPanel, &venusTenThingPanel, &venusTriviaPanel, &venusMoonPanel, &sceneChangeBtn,
        &planetModel, &venusCross});
}

void PlanetScript::VenusFacts() {
  show(venusFactsPanel);
  hide({&venusInDepthPanel, &venusTenThingPanel, &venusTriviaPanel, &venusMoonPanel,
        &sceneChangeBtn, &venusCross});
}

void PlanetScript::VenusTenThing() {
  show(venusTenThingPanel);
  hide({&venusInDepthPanel, &venusFactsPanel, &venusTriviaPanel, &venusMoonPanel, &sceneChangeBtn,
        &venusCross});
}

void PlanetScript::VenusTrivia() {
  show(venusTriviaPanel);
  hide({&venusInDepthPanel, &venusFactsPanel, &venusTenThingPanel, &venusMoonPanel, &sceneChangeBtn,
        &venusCross});
}

void PlanetScript::VenusMoon() {
  show(venusMoonPanel);
  hide({&venusInDepthPanel, &venusFactsPanel, &venusTenThingPanel, &venusTriviaPanel,
        &sceneChangeBtn, &venusCross});
}

// ---- Earth ----

void PlanetScript::Earth() {
  show(earthPanel);
  hide({&planetPanel, &planetModel});
}

void PlanetScript::EarthInDepth() {
  show(earthInDepthPanel);
  hide({&earthFactsPanel, &earthFaqPanel, &earth10ThingsPanel, &earthTriviaPanel, &earthMoonPanel,
        &sceneChangeBtn, &earthcorss});
}

void PlanetScript::EarthFacts() {
  show(earthFactsPanel);
  hide({&earthInDepthPanel, &earthFaqPanel, &earth10ThingsPanel, &earthTriviaPanel, &earthMoonPanel,
        &sceneChangeBtn, &earthcorss});
  adTrigger(*this);
}

void PlanetScript::EarthFaq() {
  show(earthFaqPanel);
  hide({&earthInDepthPanel, &earthFactsPanel, &earth10ThingsPanel, &earthTriviaPanel,
        &earthMoonPanel, &sceneChangeBtn, &earthcorss});
}

void PlanetScript::EarthTenThing() {
  show(earth10ThingsPanel);
  hide({&earthInDepthPanel, &earthFactsPanel, &earthFaqPanel, &earthTriviaPanel, &earthMoonPanel,
        &sceneChangeBtn, &earthcorss});
}

void PlanetScript::EarthTrivia() {
  show(earthTriviaPanel);
  hide({&earthInDepthPanel, &earthFactsPanel, &earthFaqPanel, &earth10ThingsPanel, &earthMoonPanel,
        &sceneChangeBtn, &earthcorss});
}

void PlanetScript::EarthMoon() {
  show(earthMoonPanel);
  hide({&earthInDepthPanel, &earthFactsPanel, &earthFaqPanel, &earth10ThingsPanel,
        &earthTriviaPanel, &sceneChangeBtn, &earthcorss});
}

// ---- Mars ----

void PlanetScript::Mars() {
  show(marsPanel);
  hide({&planetPanel, &planetModel});
}

void PlanetScript::MarsInDepth() {
  show(marsInDepthPanel);
  hide({&marsFactsPanel, &marsFaqPanel, &marsTenThingPanel, &marsMoonsPanel, &sceneChangeBtn,
        &planetModel, &marsCross});
}

void PlanetScript::MarsFacts() {
  show(marsFactsPanel);
  hide({&marsInDepthPanel, &marsFaqPanel, &marsTenThingPanel, &marsMoonsPanel, &sceneChangeBtn,
        &marsCross});
}

void PlanetScript::MarsFaq() {
  show(marsFaqPanel);
  hide({&marsInDepthPanel, &marsFactsPanel, &marsTenThingPanel, &marsMoonsPanel, &sceneChangeBtn,
        &marsCross});
}

void PlanetScript::MarsTenThing() {
  show(marsTenThingPanel);
  hide({&marsInDepthPanel, &marsFactsPanel, &marsFaqPanel, &marsMoonsPanel, &sceneChangeBtn,
        &marsCross});
}

void PlanetScript::marsMoon() {
  show(marsMoonsPanel);
  hide({&marsInDepthPanel, &marsFactsPanel, &marsFaqPanel, &marsTenThingPanel, &sceneChangeBtn,
        &marsCross});
}

// ---- Jupiter ----

void PlanetScript::Jupiter() {
  show(jupiterPanel);
  hide({&planetPanel, &planetModel});
}

void PlanetScript::JupiterInDepth() {
  show(jupiterInDepthPanel);
  hide({&jupiterFactsPanel, &jupiterTenThingPanel, &jupiterMoonPanel, &sceneChangeBtn, &planetModel,
        &jupiterCross});
}

void PlanetScript::JupiterFacts() {
  show(jupiterFactsPanel);
  hide({&jupiterInDepthPanel, &jupiterTenThingPanel, &jupiterMoonPanel, &sceneChangeBtn,
        &jupiterCross});
}

void PlanetScript::JupiterTenThing() {
  show(jupiterTenThingPanel);
  hide({&jupiterInDepthPanel, &jupiterFactsPanel, &jupiterMoonPanel, &sceneChangeBtn,
        &jupiterCross});
}

void PlanetScript::JupiterMoon() {
  show(jupiterMoonPanel);
  hide({&jupiterInDepthPanel, &jupiterFactsPanel, &jupiterTenThingPanel, &sceneChangeBtn,
        &jupiterCross});
}

// ---- Saturn ----

void PlanetScript::Saturn() {
  show(saturnPanel);
  hide({&planetPanel, &planetModel});
}

void PlanetScript::SaturnInDepth() {
  show(saturnInDepthPanel);
  hide({&saturnFactsPanel, &saturnTenThingsPanel, &saturnRingsPanel, &saturnMoonsPanel,
        &sceneChangeBtn, &planetModel, &saturnCross});
}

void PlanetScript::SaturnFacts() {
  show(saturnFactsPanel);
  hide({&saturnTenThingsPanel, &saturnRingsPanel, &saturnMoonsPanel, &saturnInDepthPanel,
        &sceneChangeBtn, &saturnCross});
}

void PlanetScript::SaturnTenThing() {
  show(saturnTenThingsPanel);
  hide({&saturnInDepthPanel, &saturnFactsPanel, &saturnRingsPanel, &saturnMoonsPanel,
        &sceneChangeBtn, &saturnCross});
}

void PlanetScript::SaturnRings() {
  show(saturnRingsPanel);
  hide({&saturnInDepthPanel, &saturnFactsPanel, &saturnTenThingsPanel, &saturnMoonsPanel,
        &sceneChangeBtn, &saturnCross});
}

void PlanetScript::SaturnMoon() {
  show(saturnMoonsPanel);
  hide({&saturnInDepthPanel, &saturnFactsPanel, &saturnTenThingsPanel, &saturnRingsPanel,
        &sceneChangeBtn, &saturnCross});
}

// ---- Uranus ----

void PlanetScript::Uranus() {
  show(UranusPanel);
  hide({&planetPanel, &planetModel});
}

void PlanetScript::UranusInDepth() {
  show(UranusInDepthPanel);
  hide({&UranusFactsPanel, &uranusTenThingPanel, &UranusRingPanel, &UranusMoonPanel,
        &sceneChangeBtn, &planetModel, &uranusCross});
}

void PlanetScript::UranusFacts() {
  show(UranusFactsPanel);
  hide({&UranusInDepthPanel, &uranusTenThingPanel, &UranusRingPanel, &UranusMoonPanel,
        &sceneChangeBtn, &uranusCross});
}

void PlanetScript::UranusTenThing() {
  show(uranusTenThingPanel);
  hide({&UranusInDepthPanel, &UranusFactsPanel, &UranusRingPanel, &UranusMoonPanel, &sceneChangeBtn,
        &uranusCross});
}

void PlanetScript::UranusRings() {
  show(UranusRingPanel);
  hide({&UranusInDepthPanel, &UranusFactsPanel, &uranusTenThingPanel, &UranusMoonPanel,
        &sceneChangeBtn, &uranusCross});
}

void PlanetScript::UranusMoon() {
  show(UranusMoonPanel);
  hide({&UranusInDepthPanel, &UranusFactsPanel, &uranusTenThingPanel, &UranusRingPanel,
        &sceneChangeBtn, &uranusCross});
}

// ---- Neptune ----

void PlanetScript::Neptune() {
  show(neptunePanel);
  hide({&planetPanel, &planetModel});
}

void PlanetScript::NeptuneInDepth() {
  show(neptuneInDepthPanel);
  hide({&neptuneFactsPanel, &neptuneFaqPanel, &neptuneTenThingsPanel, &neptuneTriviaPanel,
        &neptuneMoonPanel, &sceneChangeBtn, &planetModel, &neptuneCross});
}

void PlanetScript::NeptuneFacts() {
  show(neptuneFactsPanel);
  hide({&neptuneInDepthPanel, &neptuneFaqPanel, &neptuneTenThingsPanel, &neptuneTriviaPanel,
        &neptuneMoonPanel, &sceneChangeBtn, &neptuneCross});
}

void PlanetScript::NeptuneFaq() {
  show(neptuneFaqPanel);
  hide({&neptuneInDepthPanel, &neptuneFactsPanel, &neptuneTenThingsPanel, &neptuneTriviaPanel,
        &neptuneMoonPanel, &sceneChangeBtn, &neptuneCross});
}

void PlanetScript::NeptuneTenThing() {
  show(neptuneTenThingsPanel);
  hide({&neptuneInDepthPanel, &neptuneFactsPanel, &neptuneFaqPanel, &neptuneTriviaPanel,
        &neptuneMoonPanel, &sceneChangeBtn, &neptuneCross});
}

void PlanetScript::NeptuneTrivia() {
  show(neptuneTriviaPanel);
  hide({&neptuneInDepthPanel, &neptuneFactsPanel, &neptuneFaqPanel, &neptuneTenThingsPanel,
        &neptuneMoonPanel, &sceneChangeBtn, &neptuneCross});
}

void PlanetScript::NeptuneMoon() {
  show(neptuneMoonPanel);
  hide({&neptuneInDepthPanel, &neptuneFactsPanel, &neptuneFaqPanel, &neptuneTenThingsPanel,
        &neptuneTriviaPanel, &sceneChangeBtn, &neptuneCross});
}

// ---- Planet X ----

void PlanetScript::PlanetX() {
  show(planetXPanel);
  hide({&planetPanel, &planetModel});
}

void PlanetScript::PlanetXInDepth() {
  show(planetxInDepthPanel);
  hide(
      {&planetxOverViewPanel, &planetXWhatNextPanel, &sceneChangeBtn, &planetModel, &planetxCross});
}

void PlanetScript::PlanetXOverView() {
  show(planetxOverViewPanel);
  hide({&planetxInDepthPanel, &planetXWhatNextPanel, &sceneChangeBtn, &planetxCross});
}

void PlanetScript::PlanetXWhatNext() {
  show(planetXWhatNextPanel);
  hide({&planetxInDepthPanel, &planetxOverViewPanel, &sceneChangeBtn, &planetxCross});
}

}  // namespace orrery
