/*
 * Runs the planet interior screen by showing and hiding the objects in its slots. A body operation
 * trades the main panel for that body's panel and surface model; a reading operation then adds its
 * own panel and swaps the surface model for the interior. CrossingPlanetPanels takes the reading
 * panels down, and Cross goes back to the main panel and clears the models of all nine bodies. No
 * variable records which body is open, so the closing operations sweep whole slot groups instead
 * of undoing one step.
 */
#include "screens/planet_inside.hpp"

#include "shell/navigation.hpp"

namespace orrery {

namespace {
// The constant exists for its initializer: the class is registered during static initialization,
// without a call from anywhere in this file. Nothing here reads `registered` again, but removing
// it would remove the registration too.
const bool registered = engine::registerClass<PlanetInside>();
}

using engine::hide;
using engine::show;

// Only the main panel is set here; the models, the light and the other panels keep whatever
// visibility they had before.
void PlanetInside::start() {
  show(planetPanel);
}

// This screen leaves for the menu without an interstitial.
void PlanetInside::update() {
  backKeyRule(*this, Ad::None);
}

// Each entry is a pointer to member, so `this->*m` picks out this object's own slot. Slots are
// hidden in array order, and an empty span does nothing. Nothing checks what is already hidden:
// after Venus, a sweep of kBodyPanels still calls hide on all nine panels.
void PlanetInside::hideEach(std::span<const Member> slots) {
  for (Member m : slots) hide(this->*m);
}

// ---- screen level ----

// Back to the main panel with the planets model. Reading panels still open stay open.
void PlanetInside::Cross() {
  show(planetPanel);
  // Of the body operations only Murcury hides this model and shows lightEnabled, so this line and
  // the next are the reverse of its two extra steps.
  show(planetModel);
  hide(lightEnabled);
  hideEach(kBodyPanels);
  // Both model groups are swept because either can be on view: the surface model if no reading
  // panel was opened, the interior model if one was.
  hideEach(kSurfaceModels);
  hideEach(kInteriorModels);
}

// Sweeps all 45 reading panels, whichever body they belong to. The body panel and the models are
// not touched, so the interior model stays and the surface model does not come back here.
void PlanetInside::CrossingPlanetPanels() {
  hideEach(kReadingPanels);
}

// ---- Mercury ----

void PlanetInside::Murcury() {
  show(mercuryPanel);
  hide(planetPanel);
  show(mercuryRound);
  hide(planetModel);
  show(lightEnabled);
}

// The pattern for every reading operation: the panel is shown first, the body panel is left alone
// and the two models trade places. Calling MurcuryFacts after this one adds a second panel and
// asks for the same model state again.
void PlanetInside::MurcuryInDepth() {
  show(murcuryInDepthPanel);
  show(mercuryInside);
  hide(mercuryRound);
}

void PlanetInside::MurcuryFacts() {
  show(murcuryFactPanel);
  show(mercuryInside);
  hide(mercuryRound);
}

void PlanetInside::MurcuryFaq() {
  show(mercuryFaqPanel);
  show(mercuryInside);
  hide(mercuryRound);
}

void PlanetInside::MurcuryTenThing() {
  show(mercury10ThingPanel);
  show(mercuryInside);
  hide(mercuryRound);
}

void PlanetInside::MercuryTrivia() {
  show(mercuryTriviaPanel);
  show(mercuryInside);
  hide(mercuryRound);
}

void PlanetInside::mercuryMoon() {
  show(mercuryMoonPanel);
  show(mercuryInside);
  hide(mercuryRound);
}

// ---- Venus ----

void PlanetInside::Venus() {
  show(venusPanel);
  hide(planetPanel);
  show(venusRound);
}

// Here the surface model goes before the interior one comes, as for every body except Mercury and
// Earth, which show the interior first. Both orders end in the same state.
void PlanetInside::VenusInDepth() {
  show(venusInDepthPanel);
  hide(venusRound);
  show(venusInside);
}

void PlanetInside::VenusFacts() {
  show(venusFactsPanel);
  hide(venusRound);
  show(venusInside);
}

void PlanetInside::VenusTenThing() {
  show(venusTenThingPanel);
  hide(venusRound);
  show(venusInside);
}

void PlanetInside::VenusTrivia() {
  show(venusTriviaPanel);
  hide(venusRound);
  show(venusInside);
}

void PlanetInside::VenusMoon() {
  show(venusMoonPanel);
  hide(venusRound);
  show(venusInside);
}

// ---- Earth ----

void PlanetInside::Earth() {
  show(earthPanel);
  hide(planetPanel);
  show(earthround);
}

void PlanetInside::EarthInDepth() {
  show(earthInDepthPanel);
  show(earthInside);
  hide(earthround);
}

void PlanetInside::EarthFacts() {
  show(earthFactsPanel);
  show(earthInside);
  hide(earthround);
}

void PlanetInside::EarthFaq() {
  show(earthFaqPanel);
  show(earthInside);
  hide(earthround);
}

void PlanetInside::EarthTenThing() {
  show(earth10ThingsPanel);
  show(earthInside);
  hide(earthround);
}

void PlanetInside::EarthTrivia() {
  show(earthTriviaPanel);
  show(earthInside);
  hide(earthround);
}

void PlanetInside::EarthMoon() {
  show(earthMoonPanel);
  show(earthInside);
  hide(earthround);
}

// ---- Mars ----

void PlanetInside::Mars() {
  show(marsPanel);
  hide(planetPanel);
  show(marsRound);
}

void PlanetInside::MarsInDepth() {
  show(marsInDepthPanel);
  hide(marsRound);
  show(marsInside);
}

void PlanetInside::MarsFacts() {
  show(marsFactsPanel);
  hide(marsRound);
  show(marsInside);
}

void PlanetInside::MarsFaq() {
  show(marsFaqPanel);
  hide(marsRound);
  show(marsInside);
}

void PlanetInside::MarsTenThing() {
  show(marsTenThingPanel);
  hide(marsRound);
  show(marsInside);
}

void PlanetInside::marsMoon() {
  show(marsMoonsPanel);
  hide(marsRound);
  show(marsInside);
}

// ---- Jupiter ----

void PlanetInside::Jupiter() {
  show(jupiterPanel);
  hide(planetPanel);
  show(jupiterRound);
}

void PlanetInside::JupiterInDepth() {
  show(jupiterInDepthPanel);
  hide(jupiterRound);
  show(jupiterInside);
}

void PlanetInside::JupiterFacts() {
  show(jupiterFactsPanel);
  hide(jupiterRound);
  show(jupiterInside);
}

void PlanetInside::JupiterTenThing() {
  show(jupiterTenThingPanel);
  hide(jupiterRound);
  show(jupiterInside);
}

void PlanetInside::JupiterMoon() {
  show(jupiterMoonPanel);
  hide(jupiterRound);
  show(jupiterInside);
}

// ---- Saturn ----

void PlanetInside::Saturn() {
  show(saturnPanel);
  hide(planetPanel);
  show(saturnRound);
}

void PlanetInside::SaturnInDepth() {
  show(saturnInDepthPanel);
  hide(saturnRound);
  show(saturnInside);
}

void PlanetInside::SaturnFacts() {
  show(saturnFactsPanel);
  hide(saturnRound);
  show(saturnInside);
}

void PlanetInside::SaturnTenThing() {
  show(saturnTenThingsPanel);
  hide(saturnRound);
  show(saturnInside);
}

void PlanetInside::SaturnRings() {
  show(saturnRingsPanel);
  hide(saturnRound);
  show(saturnInside);
}

void PlanetInside::SaturnMoon() {
  show(saturnMoonsPanel);
  hide(saturnRound);
  show(saturnInside);
}

// ---- Uranus ----

void PlanetInside::Uranus() {
  show(UranusPanel);
  hide(planetPanel);
  show(uranusRound);
}

void PlanetInside::UranusInDepth() {
  show(UranusInDepthPanel);
  hide(uranusRound);
  show(uranusInside);
}

void PlanetInside::UranusFacts() {
  show(UranusFactsPanel);
  hide(uranusRound);
  show(uranusInside);
}

void PlanetInside::UranusTenThing() {
  show(uranusTenThingPanel);
  hide(uranusRound);
  show(uranusInside);
}

void PlanetInside::UranusRings() {
  show(UranusRingPanel);
  hide(uranusRound);
  show(uranusInside);
}

void PlanetInside::UranusMoon() {
  show(UranusMoonPanel);
  hide(uranusRound);
  show(uranusInside);
}

// ---- Neptune ----

void PlanetInside::Neptune() {
  show(neptunePanel);
  hide(planetPanel);
  show(neptuneRound);
}

void PlanetInside::NeptuneInDepth() {
  show(neptuneInDepthPanel);
  hide(neptuneRound);
  show(neptuneInside);
}

void PlanetInside::NeptuneFacts() {
  show(neptuneFactsPanel);
  hide(neptuneRound);
  show(neptuneInside);
}

void PlanetInside::NeptuneFaq() {
  show(neptuneFaqPanel);
  hide(neptuneRound);
  show(neptuneInside);
}

void PlanetInside::NeptuneTenThing() {
  show(neptuneTenThingsPanel);
  hide(neptuneRound);
  show(neptuneInside);
}

void PlanetInside::NeptuneTrivia() {
  show(neptuneTriviaPanel);
  hide(neptuneRound);
  show(neptuneInside);
}

void PlanetInside::NeptuneMoon() {
  show(neptuneMoonPanel);
  hide(neptuneRound);
  show(neptuneInside);
}

// ---- Planet X ----

void PlanetInside::PlanetX() {
  show(planetXPanel);
  hide(planetPanel);
  show(planetXRound);
}

// Letter case matters in these slots: this panel and the overview panel are spelled `planetx`,
// while the what-next panel and both models are spelled `planetX`.
void PlanetInside::PlanetXInDepth() {
  show(planetxInDepthPanel);
  hide(planetXRound);
  show(planetXInside);
}

void PlanetInside::PlanetXOverView() {
  show(planetxOverViewPanel);
  hide(planetXRound);
  show(planetXInside);
}

void PlanetInside::PlanetXWhatNext() {
  show(planetXWhatNextPanel);
  hide(planetXRound);
  show(planetXInside);
}

}  // namespace orrery
