/*
 * Declares the interior screen as a set of slots, the operations that show or hide them, and the
 * list that names both to the engine. The declaration covers 75 slots, 56 operations and the start
 * and update hooks. Four constexpr tables of member pointers group the slots by kind, and hideEach
 * clears one such group at a time. A slot for a new panel or model therefore has to go into
 * declare and into the table of its kind as well, or the closing operations will pass it by.
 */
#pragma once

#include <span>

#include "engine/binding.hpp"

namespace orrery {

// The planet interior screen: the nine bodies of the planets screen with their panels, each
// tied to its models. Opening a body shows its surface model beside its panel; opening any of
// its reading panels swaps that model for the cut-away interior. Reading panels opened one
// after another stay open together until they are all closed. It never asks for an
// interstitial. Its state is nothing but its slots.
class PlanetInside : public engine::Behaviour {
 public:
  using Slot = engine::Slot<engine::Object>;

  // These three belong to the screen and not to a body. None of them is in a group table, so the
  // operations name them one by one. They stand with the other slots above the tables, and for the
  // slots that the tables name that position is required: the initializer of a static member can
  // use only names already declared in the class.
  Slot planetPanel, planetModel, lightEnabled;
  // Each body panel, then its reading panels.
  Slot mercuryPanel, murcuryInDepthPanel, murcuryFactPanel, mercuryFaqPanel, mercury10ThingPanel,
      mercuryTriviaPanel, mercuryMoonPanel;
  // Earth stands before Venus in the slots and in the group tables, while the operations further
  // down list Venus first. The order of the method declarations has no effect on the sweeps, which
  // follow the tables alone.
  Slot earthPanel, earthInDepthPanel, earthFactsPanel, earthFaqPanel, earth10ThingsPanel,
      earthMoonPanel, earthTriviaPanel;
  // Venus has no FAQ panel, so it has five reading panels against Earth's six. The number differs
  // from body to body, so a position in kReadingPanels cannot be worked out by multiplying a body
  // index: Mercury's panels start at 0, Earth's at 6, Venus's at 12, Mars's at 17 and Jupiter's at
  // 22.
  Slot venusPanel, venusInDepthPanel, venusFactsPanel, venusTenThingPanel, venusTriviaPanel,
      venusMoonPanel;
  // Mars has an FAQ panel but no trivia panel, the reverse of Venus; both still come to five
  // reading panels.
  Slot marsPanel, marsInDepthPanel, marsFactsPanel, marsFaqPanel, marsTenThingPanel, marsMoonsPanel;
  Slot jupiterPanel, jupiterInDepthPanel, jupiterFactsPanel, jupiterTenThingPanel, jupiterMoonPanel;
  // Saturn's rings have a reading panel of their own but no model slot of their own: the rings
  // panel is shown beside the same saturnInside model as the others.
  Slot saturnPanel, saturnInDepthPanel, saturnFactsPanel, saturnTenThingsPanel, saturnRingsPanel,
      saturnMoonsPanel;
  // The capital letter is not consistent: only the ten-things panel starts with a small `u` here,
  // and so do the two Uranus model slots. The strings in declare repeat each spelling exactly, so
  // a change has to be made in both places.
  Slot UranusPanel, UranusInDepthPanel, UranusFactsPanel, uranusTenThingPanel, UranusRingPanel,
      UranusMoonPanel;
  Slot neptunePanel, neptuneInDepthPanel, neptuneFactsPanel, neptuneFaqPanel, neptuneTenThingsPanel,
      neptuneMoonPanel, neptuneTriviaPanel;
  // Planet X has the fewest reading panels, three, and they fill the last entries of
  // kReadingPanels, 42 to 44.
  Slot planetXPanel, planetxInDepthPanel, planetxOverViewPanel, planetXWhatNextPanel;
  // Surface models.
  Slot mercuryRound, earthround, venusRound, marsRound, jupiterRound, saturnRound, uranusRound,
      neptuneRound, planetXRound;
  // Interior models.
  Slot mercuryInside, venusInside, earthInside, marsInside, jupiterInside, saturnInside,
      uranusInside, neptuneInside, planetXInside;

  // Two shows are followed by 28 hides: the light, nine body panels and eighteen models. It shares
  // no slot with CrossingPlanetPanels, so when both are wanted they can run in either order with
  // the same result.
  void Cross();
  // Closing is all or nothing, as no operation of this class hides a single reading panel. With
  // MarsFacts and MarsFaq both open, one call takes down both.
  void CrossingPlanetPanels();

  // The body operations assume that the main panel is the place they are called from. Each hides
  // planetPanel, but none hides the panel or models of another body, so going from Mercury to
  // Venus without Cross in between would leave both bodies on view.
  void Murcury();
  // A reading operation does not check that its body is open. It hides only its own body's surface
  // model, so it belongs after the body operation: Murcury first, then this one.
  void MurcuryInDepth();
  void MurcuryFacts();
  void MurcuryFaq();
  void MurcuryTenThing();
  void MercuryTrivia();
  // This name and marsMoon start with a small letter, unlike the moon operations of the other
  // bodies. The strings in declare follow the same spelling.
  void mercuryMoon();

  void Venus();
  void VenusInDepth();
  void VenusFacts();
  void VenusTenThing();
  void VenusTrivia();
  void VenusMoon();

  // Its surface model slot is `earthround`, all in small letters, where every other body has a
  // capital `R` in that place.
  void Earth();
  void EarthInDepth();
  void EarthFacts();
  void EarthFaq();
  void EarthTenThing();
  void EarthTrivia();
  void EarthMoon();

  void Mars();
  void MarsInDepth();
  void MarsFacts();
  void MarsFaq();
  void MarsTenThing();
  void marsMoon();

  void Jupiter();
  void JupiterInDepth();
  void JupiterFacts();
  void JupiterTenThing();
  void JupiterMoon();

  void Saturn();
  void SaturnInDepth();
  void SaturnFacts();
  void SaturnTenThing();
  // Only Saturn and Uranus have a rings operation. It works like any other reading operation and
  // needs no special closing step, because its panel is in kReadingPanels.
  void SaturnRings();
  void SaturnMoon();

  void Uranus();
  void UranusInDepth();
  void UranusFacts();
  void UranusTenThing();
  void UranusRings();
  void UranusMoon();

  void Neptune();
  void NeptuneInDepth();
  void NeptuneFacts();
  void NeptuneFaq();
  void NeptuneTenThing();
  void NeptuneTrivia();
  void NeptuneMoon();

  // Each panel has one operation that opens it: nine body operations and 45 reading operations, 54
  // in all. Cross and CrossingPlanetPanels make up the 56.
  void PlanetX();
  void PlanetXInDepth();
  void PlanetXOverView();
  void PlanetXWhatNext();

  // As a member of the class this function may name the private start and update. Its body is
  // compiled as if the class were complete, so it can also use them although they are declared
  // further down.
  static void declare(engine::Declaration<PlanetInside>& d) {
    // Each entry pairs a member with a string. The compiler checks that the member exists, but
    // nothing in this header ties the string to it: renaming murcuryFactPanel in C++ alone would
    // leave the engine with the old name. The two hooks at the end take no string.
    d.name("PlanetInside")
        .slot<&PlanetInside::planetPanel>("planetPanel")
        .slot<&PlanetInside::planetModel>("planetModel")
        .slot<&PlanetInside::lightEnabled>("lightEnabled")
        .slot<&PlanetInside::mercuryPanel>("mercuryPanel")
        .slot<&PlanetInside::murcuryInDepthPanel>("murcuryInDepthPanel")
        .slot<&PlanetInside::murcuryFactPanel>("murcuryFactPanel")
        .slot<&PlanetInside::mercuryFaqPanel>("mercuryFaqPanel")
        .slot<&PlanetInside::mercury10ThingPanel>("mercury10ThingPanel")
        .slot<&PlanetInside::mercuryTriviaPanel>("mercuryTriviaPanel")
        .slot<&PlanetInside::mercuryMoonPanel>("mercuryMoonPanel")
        .slot<&PlanetInside::earthPanel>("earthPanel")
        .slot<&PlanetInside::earthInDepthPanel>("earthInDepthPanel")
        .slot<&PlanetInside::earthFactsPanel>("earthFactsPanel")
        .slot<&PlanetInside::earthFaqPanel>("earthFaqPanel")
        .slot<&PlanetInside::earth10ThingsPanel>("earth10ThingsPanel")
        .slot<&PlanetInside::earthMoonPanel>("earthMoonPanel")
        .slot<&PlanetInside::earthTriviaPanel>("earthTriviaPanel")
        .slot<&PlanetInside::venusPanel>("venusPanel")
        .slot<&PlanetInside::venusInDepthPanel>("venusInDepthPanel")
        .slot<&PlanetInside::venusFactsPanel>("venusFactsPanel")
        .slot<&PlanetInside::venusTenThingPanel>("venusTenThingPanel")
        .slot<&PlanetInside::venusTriviaPanel>("venusTriviaPanel")
        .slot<&PlanetInside::venusMoonPanel>("venusMoonPanel")
        .slot<&PlanetInside::marsPanel>("marsPanel")
        .slot<&PlanetInside::marsInDepthPanel>("marsInDepthPanel")
        .slot<&PlanetInside::marsFactsPanel>("marsFactsPanel")
        .slot<&PlanetInside::marsFaqPanel>("marsFaqPanel")
        .slot<&PlanetInside::marsTenThingPanel>("marsTenThingPanel")
        .slot<&PlanetInside::marsMoonsPanel>("marsMoonsPanel")
        .slot<&PlanetInside::jupiterPanel>("jupiterPanel")
        .slot<&PlanetInside::jupiterInDepthPanel>("jupiterInDepthPanel")
        .slot<&PlanetInside::jupiterFactsPanel>("jupiterFactsPanel")
        .slot<&PlanetInside::jupiterTenThingPanel>("jupiterTenThingPanel")
        .slot<&PlanetInside::jupiterMoonPanel>("jupiterMoonPanel")
        .slot<&PlanetInside::saturnPanel>("saturnPanel")
        .slot<&PlanetInside::saturnInDepthPanel>("saturnInDepthPanel")
        .slot<&PlanetInside::saturnFactsPanel>("saturnFactsPanel")
        .slot<&PlanetInside::saturnTenThingsPanel>("saturnTenThingsPanel")
        .slot<&PlanetInside::saturnRingsPanel>("saturnRingsPanel")
        .slot<&PlanetInside::saturnMoonsPanel>("saturnMoonsPanel")
        .slot<&PlanetInside::UranusPanel>("UranusPanel")
        .slot<&PlanetInside::UranusInDepthPanel>("UranusInDepthPanel")
        .slot<&PlanetInside::UranusFactsPanel>("UranusFactsPanel")
        .slot<&PlanetInside::uranusTenThingPanel>("uranusTenThingPanel")
        .slot<&PlanetInside::UranusRingPanel>("UranusRingPanel")
        .slot<&PlanetInside::UranusMoonPanel>("UranusMoonPanel")
        .slot<&PlanetInside::neptunePanel>("neptunePanel")
        .slot<&PlanetInside::neptuneInDepthPanel>("neptuneInDepthPanel")
        .slot<&PlanetInside::neptuneFactsPanel>("neptuneFactsPanel")
        .slot<&PlanetInside::neptuneFaqPanel>("neptuneFaqPanel")
        .slot<&PlanetInside::neptuneTenThingsPanel>("neptuneTenThingsPanel")
        .slot<&PlanetInside::neptuneMoonPanel>("neptuneMoonPanel")
        .slot<&PlanetInside::neptuneTriviaPanel>("neptuneTriviaPanel")
        .slot<&PlanetInside::planetXPanel>("planetXPanel")
        .slot<&PlanetInside::planetxInDepthPanel>("planetxInDepthPanel")
        .slot<&PlanetInside::planetxOverViewPanel>("planetxOverViewPanel")
        .slot<&PlanetInside::planetXWhatNextPanel>("planetXWhatNextPanel")
        .slot<&PlanetInside::mercuryRound>("mercuryRound")
        .slot<&PlanetInside::earthround>("earthround")
        .slot<&PlanetInside::venusRound>("venusRound")
        .slot<&PlanetInside::marsRound>("marsRound")
        .slot<&PlanetInside::jupiterRound>("jupiterRound")
        .slot<&PlanetInside::saturnRound>("saturnRound")
        .slot<&PlanetInside::uranusRound>("uranusRound")
        .slot<&PlanetInside::neptuneRound>("neptuneRound")
        .slot<&PlanetInside::planetXRound>("planetXRound")
        .slot<&PlanetInside::mercuryInside>("mercuryInside")
        .slot<&PlanetInside::venusInside>("venusInside")
        .slot<&PlanetInside::earthInside>("earthInside")
        .slot<&PlanetInside::marsInside>("marsInside")
        .slot<&PlanetInside::jupiterInside>("jupiterInside")
        .slot<&PlanetInside::saturnInside>("saturnInside")
        .slot<&PlanetInside::uranusInside>("uranusInside")
        .slot<&PlanetInside::neptuneInside>("neptuneInside")
        .slot<&PlanetInside::planetXInside>("planetXInside")
        .op<&PlanetInside::Cross>("Cross")
        .op<&PlanetInside::CrossingPlanetPanels>("CrossingPlanetPanels")
        .op<&PlanetInside::Murcury>("Murcury")
        .op<&PlanetInside::MurcuryInDepth>("MurcuryInDepth")
        .op<&PlanetInside::MurcuryFacts>("MurcuryFacts")
        .op<&PlanetInside::MurcuryFaq>("MurcuryFaq")
        .op<&PlanetInside::MurcuryTenThing>("MurcuryTenThing")
        .op<&PlanetInside::MercuryTrivia>("MercuryTrivia")
        .op<&PlanetInside::mercuryMoon>("mercuryMoon")
        .op<&PlanetInside::Venus>("Venus")
        .op<&PlanetInside::VenusInDepth>("VenusInDepth")
        .op<&PlanetInside::VenusFacts>("VenusFacts")
        .op<&PlanetInside::VenusTenThing>("VenusTenThing")
        .op<&PlanetInside::VenusTrivia>("VenusTrivia")
        .op<&PlanetInside::VenusMoon>("VenusMoon")
        .op<&PlanetInside::Earth>("Earth")
        .op<&PlanetInside::EarthInDepth>("EarthInDepth")
        .op<&PlanetInside::EarthFacts>("EarthFacts")
        .op<&PlanetInside::EarthFaq>("EarthFaq")
        .op<&PlanetInside::EarthTenThing>("EarthTenThing")
        .op<&PlanetInside::EarthTrivia>("EarthTrivia")
        .op<&PlanetInside::EarthMoon>("EarthMoon")
        .op<&PlanetInside::Mars>("Mars")
        .op<&PlanetInside::MarsInDepth>("MarsInDepth")
        .op<&PlanetInside::MarsFacts>("MarsFacts")
        .op<&PlanetInside::MarsFaq>("MarsFaq")
        .op<&PlanetInside::MarsTenThing>("MarsTenThing")
        .op<&PlanetInside::marsMoon>("marsMoon")
        .op<&PlanetInside::Jupiter>("Jupiter")
        .op<&PlanetInside::JupiterInDepth>("JupiterInDepth")
        .op<&PlanetInside::JupiterFacts>("JupiterFacts")
        .op<&PlanetInside::JupiterTenThing>("JupiterTenThing")
        .op<&PlanetInside::JupiterMoon>("JupiterMoon")
        .op<&PlanetInside::Saturn>("Saturn")
        .op<&PlanetInside::SaturnInDepth>("SaturnInDepth")
        .op<&PlanetInside::SaturnFacts>("SaturnFacts")
        .op<&PlanetInside::SaturnTenThing>("SaturnTenThing")
        .op<&PlanetInside::SaturnRings>("SaturnRings")
        .op<&PlanetInside::SaturnMoon>("SaturnMoon")
        .op<&PlanetInside::Uranus>("Uranus")
        .op<&PlanetInside::UranusInDepth>("UranusInDepth")
        .op<&PlanetInside::UranusFacts>("UranusFacts")
        .op<&PlanetInside::UranusTenThing>("UranusTenThing")
        .op<&PlanetInside::UranusRings>("UranusRings")
        .op<&PlanetInside::UranusMoon>("UranusMoon")
        .op<&PlanetInside::Neptune>("Neptune")
        .op<&PlanetInside::NeptuneInDepth>("NeptuneInDepth")
        .op<&PlanetInside::NeptuneFacts>("NeptuneFacts")
        .op<&PlanetInside::NeptuneFaq>("NeptuneFaq")
        .op<&PlanetInside::NeptuneTenThing>("NeptuneTenThing")
        .op<&PlanetInside::NeptuneTrivia>("NeptuneTrivia")
        .op<&PlanetInside::NeptuneMoon>("NeptuneMoon")
        .op<&PlanetInside::PlanetX>("PlanetX")
        .op<&PlanetInside::PlanetXInDepth>("PlanetXInDepth")
        .op<&PlanetInside::PlanetXOverView>("PlanetXOverView")
        .op<&PlanetInside::PlanetXWhatNext>("PlanetXWhatNext")
        .onStart<&PlanetInside::start>()
        .onUpdate<&PlanetInside::update>();
  }

 private:
  using Member = Slot PlanetInside::*;

  // The slot groups that the operations name over and over.

  // In declared order.
  static constexpr Member kBodyPanels[] = {
      &PlanetInside::mercuryPanel, &PlanetInside::earthPanel,   &PlanetInside::venusPanel,
      &PlanetInside::marsPanel,    &PlanetInside::jupiterPanel, &PlanetInside::saturnPanel,
      &PlanetInside::UranusPanel,  &PlanetInside::neptunePanel, &PlanetInside::planetXPanel,
  };
  // In declared order.
  static constexpr Member kReadingPanels[] = {
      &PlanetInside::murcuryInDepthPanel,  &PlanetInside::murcuryFactPanel,
      &PlanetInside::mercuryFaqPanel,      &PlanetInside::mercury10ThingPanel,
      &PlanetInside::mercuryTriviaPanel,   &PlanetInside::mercuryMoonPanel,
      &PlanetInside::earthInDepthPanel,    &PlanetInside::earthFactsPanel,
      &PlanetInside::earthFaqPanel,        &PlanetInside::earth10ThingsPanel,
      &PlanetInside::earthMoonPanel,       &PlanetInside::earthTriviaPanel,
      &PlanetInside::venusInDepthPanel,    &PlanetInside::venusFactsPanel,
      &PlanetInside::venusTenThingPanel,   &PlanetInside::venusTriviaPanel,
      &PlanetInside::venusMoonPanel,       &PlanetInside::marsInDepthPanel,
      &PlanetInside::marsFactsPanel,       &PlanetInside::marsFaqPanel,
      &PlanetInside::marsTenThingPanel,    &PlanetInside::marsMoonsPanel,
      &PlanetInside::jupiterInDepthPanel,  &PlanetInside::jupiterFactsPanel,
      &PlanetInside::jupiterTenThingPanel, &PlanetInside::jupiterMoonPanel,
      &PlanetInside::saturnInDepthPanel,   &PlanetInside::saturnFactsPanel,
      &PlanetInside::saturnTenThingsPanel, &PlanetInside::saturnRingsPanel,
      &PlanetInside::saturnMoonsPanel,     &PlanetInside::UranusInDepthPanel,
      &PlanetInside::UranusFactsPanel,     &PlanetInside::uranusTenThingPanel,
      &PlanetInside::UranusRingPanel,      &PlanetInside::UranusMoonPanel,
      &PlanetInside::neptuneInDepthPanel,  &PlanetInside::neptuneFactsPanel,
      &PlanetInside::neptuneFaqPanel,      &PlanetInside::neptuneTenThingsPanel,
      &PlanetInside::neptuneMoonPanel,     &PlanetInside::neptuneTriviaPanel,
      &PlanetInside::planetxInDepthPanel,  &PlanetInside::planetxOverViewPanel,
      &PlanetInside::planetXWhatNextPanel,
  };
  // In declared order.
  static constexpr Member kSurfaceModels[] = {
      &PlanetInside::mercuryRound, &PlanetInside::earthround,   &PlanetInside::venusRound,
      &PlanetInside::marsRound,    &PlanetInside::jupiterRound, &PlanetInside::saturnRound,
      &PlanetInside::uranusRound,  &PlanetInside::neptuneRound, &PlanetInside::planetXRound,
  };
  // The order Cross hides them in: the order of the body panels, Earth before Venus, which is
  // not quite their declared order.
  static constexpr Member kInteriorModels[] = {
      &PlanetInside::mercuryInside, &PlanetInside::earthInside,   &PlanetInside::venusInside,
      &PlanetInside::marsInside,    &PlanetInside::jupiterInside, &PlanetInside::saturnInside,
      &PlanetInside::uranusInside,  &PlanetInside::neptuneInside, &PlanetInside::planetXInside,
  };

  // Private, and not an operation: it is handed over through onStart and has no name that could be
  // used to call it.
  void start();
  // Reached through the onUpdate entry in declare. It applies the back key rule, so without that
  // entry this class would not handle the back key.
  void update();

  // Taking a span lets one function serve tables of 9 and of 45 entries without copying them. The
  // span does not own its entries, which is fine here because the tables are static and outlive
  // every call. The const covers the member pointers only; the slots are reached through `this`
  // and can still be acted on.
  void hideEach(std::span<const Member> slots);
};

}  // namespace orrery
