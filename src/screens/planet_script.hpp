/*
 * Declares a controller whose panels, models and close controls are all slots to be shown or
 * hidden. The declaration hands the engine 93 slots, 83 operations and an update hook. Private
 * tables of member pointers sort the slots into panels, surface models, interior models and close
 * controls, and the private helpers work on such groups or on one chosen model. With no field for
 * the current body or view, the visibility of the objects is the only record of where the user is.
 * A new panel or model thus needs its slot, its declare entry and its table entry together.
 */
#pragma once

#include <span>

#include "engine/binding.hpp"

namespace orrery {

// The screen controller of the planets scene "PlanetsFull": the main panel, nine body panels
// with their reading panels, the model, one-by-one and picture views with the eighteen surface
// and interior models, and the scene-changer panel. Its state is nothing but its slots.
//
// The navigation and reading-panel operations live in planet_script_panels.cpp, the views and
// the model operations in planet_script_views.cpp.
class PlanetScript : public engine::Behaviour {
 public:
  using Slot = engine::Slot<engine::Object>;

  // The main panel and its view controls.
  Slot planetPanel, planetModel, lightEnabled, pictureview, threeDView, picThreDBack, onebyone,
      picturePanel, ThreedPanel;
  // Each body panel, then its reading panels.
  Slot mercuryPanel, murcuryInDepthPanel, murcuryFactPanel, mercuryFaqPanel, mercury10ThingPanel,
      mercuryTriviaPanel, mercuryMoonPanel;
  // Earth's seven slots fill entries 7 to 13 of kPanels in this same order. The moon panel comes
  // before the trivia panel here, as it does for Neptune; Mercury has them the other way round.
  Slot earthPanel, earthInDepthPanel, earthFactsPanel, earthFaqPanel, earth10ThingsPanel,
      earthMoonPanel, earthTriviaPanel;
  // Venus takes entries 14 to 19 of kPanels. It stands after Earth here and among the surface
  // models, but before Earth among the interior models and in the list of operations, so no single
  // body order holds for the whole class.
  Slot venusPanel, venusInDepthPanel, venusFactsPanel, venusTenThingPanel, venusTriviaPanel,
      venusMoonPanel;
  // Mars takes entries 20 to 25 of kPanels: the body panel and five reading panels, with no trivia
  // panel among them.
  Slot marsPanel, marsInDepthPanel, marsFactsPanel, marsFaqPanel, marsTenThingPanel, marsMoonsPanel;
  // Jupiter has neither an FAQ nor a trivia panel, which leaves four reading panels at entries 27
  // to 30, after the body panel at 26.
  Slot jupiterPanel, jupiterInDepthPanel, jupiterFactsPanel, jupiterTenThingPanel, jupiterMoonPanel;
  // Saturn takes entries 31 to 36 of kPanels. Along with Uranus it is one of the two bodies with a
  // rings panel.
  Slot saturnPanel, saturnInDepthPanel, saturnFactsPanel, saturnTenThingsPanel, saturnRingsPanel,
      saturnMoonsPanel;
  // `uranusTenThingPanel` is the one panel in this group with a small first letter. The model
  // slots and the close control of Uranus also start small, so the spelling has to be checked slot
  // by slot.
  Slot UranusPanel, UranusInDepthPanel, UranusFactsPanel, uranusTenThingPanel, UranusRingPanel,
      UranusMoonPanel;
  // Neptune takes entries 43 to 49 of kPanels, one body panel and six reading panels, as many as
  // Mercury and Earth have.
  Slot neptunePanel, neptuneInDepthPanel, neptuneFactsPanel, neptuneFaqPanel, neptuneTenThingsPanel,
      neptuneMoonPanel, neptuneTriviaPanel;
  // These four close kPanels at entries 50 to 53, so the table has 54 entries: nine body panels
  // and 45 reading panels.
  Slot planetXPanel, planetxInDepthPanel, planetxOverViewPanel, planetXWhatNextPanel;
  // Surface models.
  Slot mercuryRound, earthround, venusRound, marsRound, jupiterRound, saturnRound, uranusRound,
      neptuneRound, planetXRound;
  // Interior models.
  Slot mercuryInside, venusInside, earthInside, marsInside, jupiterInside, saturnInside,
      uranusInside, neptuneInside, planetXInside;
  // The close controls of the body panels (Mercury's is `crossVanished`).
  Slot crossVanished, earthcorss, venusCross, marsCross, jupiterCross, saturnCross, uranusCross,
      planetxCross, neptuneCross;
  // Screen controls.
  Slot planetsNamed, sceneChangerPanel, sceneChangeBtn;

  // ---- navigation and panels ----
  void SceneChangerButton();
  // PlanetInside has an operation of the same name, as it has for every panel. The two classes
  // share a base but neither derives from the other, so a change to one of these operations does
  // not reach its namesake.
  void Cross();
  void SceneChangeCrossed();
  void MainPanelsCross();
  void CrossingPlanetPanels();
  void AppearButtons();
  // Easily confused with `crossVanished`, which is a slot, namely Mercury's close control. This
  // one is an operation, and the engine knows each under its own string.
  void crossButtonVanished();

  // From here to PlanetXWhatNext there are 54 operations, the same number as there are panels in
  // kPanels, with one body operation at the head of each group.
  void Murcury();
  void MurcuryInDepth();
  void MurcuryFacts();
  void MurcuryFaq();
  void MurcuryTenThing();
  void MercuryTrivia();
  void mercuryMoon();

  // The groups of operations put Venus before Earth, while kPanels puts Earth first. Sweeps over
  // the panels follow the table, so moving these declarations changes nothing at run time.
  void Venus();
  void VenusInDepth();
  void VenusFacts();
  void VenusTenThing();
  void VenusTrivia();
  void VenusMoon();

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
  // The small first letter is part of the name, here and in mercuryMoon, and the string in declare
  // has it too.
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

  void PlanetX();
  void PlanetXInDepth();
  void PlanetXOverView();
  void PlanetXWhatNext();

  // ---- views and models ----
  void ThreeDViews();
  void PlanetsOnebyone();
  void PicturesView();
  void ThreeDPicBack();

  // The model operations come in pairs, a `Surface` and an `In` for each of the nine bodies,
  // eighteen in all and as many as there are models. Under the rule given at showOnlyModel, one
  // model stays and the other seventeen are hidden, so an operation need not know which model was
  // on view before.
  void MurcurySurface();
  void MurcuryIn();
  void VenusSurface();
  void VenusIn();
  void EarthSurface();
  void EarthIn();
  void MarsSurface();
  void MarsIn();
  void JupiterSurface();
  void JupiterIn();
  void SaturnSurface();
  void SaturnIn();
  void UranusSurface();
  void UranusIn();
  void NeptuneSurface();
  void NeptuneIn();
  // The spelling `PanetxSurface` is the same in the method and in its string. The string is what
  // the engine is given, so correcting the method name alone would compile, once its uses follow,
  // and leave the engine's name unchanged.
  void PanetxSurface();
  void PlanetxIn();

  // Unlike PlanetInside, this class names an update hook but no start hook. The private update can
  // be named here because declare is itself a member, and it can be used ahead of its declaration
  // because member function bodies see the whole class.
  static void declare(engine::Declaration<PlanetScript>& d) {
    // The member is a template argument and the name a plain string, so the compiler catches a
    // wrong member but not a string that differs from it. Slots come first, then operations, each
    // under its own string, and the hook stands last without one. A method left out of this list
    // is still callable from C++, but the engine is not told about it.
    d.name("PlanetScript")
        .slot<&PlanetScript::planetPanel>("planetPanel")
        .slot<&PlanetScript::planetModel>("planetModel")
        .slot<&PlanetScript::lightEnabled>("lightEnabled")
        .slot<&PlanetScript::pictureview>("pictureview")
        .slot<&PlanetScript::threeDView>("threeDView")
        .slot<&PlanetScript::picThreDBack>("picThreDBack")
        .slot<&PlanetScript::onebyone>("onebyone")
        .slot<&PlanetScript::picturePanel>("picturePanel")
        .slot<&PlanetScript::ThreedPanel>("ThreedPanel")
        .slot<&PlanetScript::mercuryPanel>("mercuryPanel")
        .slot<&PlanetScript::murcuryInDepthPanel>("murcuryInDepthPanel")
        .slot<&PlanetScript::murcuryFactPanel>("murcuryFactPanel")
        .slot<&PlanetScript::mercuryFaqPanel>("mercuryFaqPanel")
        .slot<&PlanetScript::mercury10ThingPanel>("mercury10ThingPanel")
        .slot<&PlanetScript::mercuryTriviaPanel>("mercuryTriviaPanel")
        .slot<&PlanetScript::mercuryMoonPanel>("mercuryMoonPanel")
        .slot<&PlanetScript::earthPanel>("earthPanel")
        .slot<&PlanetScript::earthInDepthPanel>("earthInDepthPanel")
        .slot<&PlanetScript::earthFactsPanel>("earthFactsPanel")
        .slot<&PlanetScript::earthFaqPanel>("earthFaqPanel")
        .slot<&PlanetScript::earth10ThingsPanel>("earth10ThingsPanel")
        .slot<&PlanetScript::earthMoonPanel>("earthMoonPanel")
        .slot<&PlanetScript::earthTriviaPanel>("earthTriviaPanel")
        .slot<&PlanetScript::venusPanel>("venusPanel")
        .slot<&PlanetScript::venusInDepthPanel>("venusInDepthPanel")
        .slot<&PlanetScript::venusFactsPanel>("venusFactsPanel")
        .slot<&PlanetScript::venusTenThingPanel>("venusTenThingPanel")
        .slot<&PlanetScript::venusTriviaPanel>("venusTriviaPanel")
        .slot<&PlanetScript::venusMoonPanel>("venusMoonPanel")
        .slot<&PlanetScript::marsPanel>("marsPanel")
        .slot<&PlanetScript::marsInDepthPanel>("marsInDepthPanel")
        .slot<&PlanetScript::marsFactsPanel>("marsFactsPanel")
        .slot<&PlanetScript::marsFaqPanel>("marsFaqPanel")
        .slot<&PlanetScript::marsTenThingPanel>("marsTenThingPanel")
        .slot<&PlanetScript::marsMoonsPanel>("marsMoonsPanel")
        .slot<&PlanetScript::jupiterPanel>("jupiterPanel")
        .slot<&PlanetScript::jupiterInDepthPanel>("jupiterInDepthPanel")
        .slot<&PlanetScript::jupiterFactsPanel>("jupiterFactsPanel")
        .slot<&PlanetScript::jupiterTenThingPanel>("jupiterTenThingPanel")
        .slot<&PlanetScript::jupiterMoonPanel>("jupiterMoonPanel")
        .slot<&PlanetScript::saturnPanel>("saturnPanel")
        .slot<&PlanetScript::saturnInDepthPanel>("saturnInDepthPanel")
        .slot<&PlanetScript::saturnFactsPanel>("saturnFactsPanel")
        .slot<&PlanetScript::saturnTenThingsPanel>("saturnTenThingsPanel")
        .slot<&PlanetScript::saturnRingsPanel>("saturnRingsPanel")
        .slot<&PlanetScript::saturnMoonsPanel>("saturnMoonsPanel")
        .slot<&PlanetScript::UranusPanel>("UranusPanel")
        .slot<&PlanetScript::UranusInDepthPanel>("UranusInDepthPanel")
        .slot<&PlanetScript::UranusFactsPanel>("UranusFactsPanel")
        .slot<&PlanetScript::uranusTenThingPanel>("uranusTenThingPanel")
        .slot<&PlanetScript::UranusRingPanel>("UranusRingPanel")
        .slot<&PlanetScript::UranusMoonPanel>("UranusMoonPanel")
        .slot<&PlanetScript::neptunePanel>("neptunePanel")
        .slot<&PlanetScript::neptuneInDepthPanel>("neptuneInDepthPanel")
        .slot<&PlanetScript::neptuneFactsPanel>("neptuneFactsPanel")
        .slot<&PlanetScript::neptuneFaqPanel>("neptuneFaqPanel")
        .slot<&PlanetScript::neptuneTenThingsPanel>("neptuneTenThingsPanel")
        .slot<&PlanetScript::neptuneMoonPanel>("neptuneMoonPanel")
        .slot<&PlanetScript::neptuneTriviaPanel>("neptuneTriviaPanel")
        .slot<&PlanetScript::planetXPanel>("planetXPanel")
        .slot<&PlanetScript::planetxInDepthPanel>("planetxInDepthPanel")
        .slot<&PlanetScript::planetxOverViewPanel>("planetxOverViewPanel")
        .slot<&PlanetScript::planetXWhatNextPanel>("planetXWhatNextPanel")
        .slot<&PlanetScript::mercuryRound>("mercuryRound")
        .slot<&PlanetScript::earthround>("earthround")
        .slot<&PlanetScript::venusRound>("venusRound")
        .slot<&PlanetScript::marsRound>("marsRound")
        .slot<&PlanetScript::jupiterRound>("jupiterRound")
        .slot<&PlanetScript::saturnRound>("saturnRound")
        .slot<&PlanetScript::uranusRound>("uranusRound")
        .slot<&PlanetScript::neptuneRound>("neptuneRound")
        .slot<&PlanetScript::planetXRound>("planetXRound")
        .slot<&PlanetScript::mercuryInside>("mercuryInside")
        .slot<&PlanetScript::venusInside>("venusInside")
        .slot<&PlanetScript::earthInside>("earthInside")
        .slot<&PlanetScript::marsInside>("marsInside")
        .slot<&PlanetScript::jupiterInside>("jupiterInside")
        .slot<&PlanetScript::saturnInside>("saturnInside")
        .slot<&PlanetScript::uranusInside>("uranusInside")
        .slot<&PlanetScript::neptuneInside>("neptuneInside")
        .slot<&PlanetScript::planetXInside>("planetXInside")
        .slot<&PlanetScript::crossVanished>("crossVanished")
        .slot<&PlanetScript::earthcorss>("earthcorss")
        .slot<&PlanetScript::venusCross>("venusCross")
        .slot<&PlanetScript::marsCross>("marsCross")
        .slot<&PlanetScript::jupiterCross>("jupiterCross")
        .slot<&PlanetScript::saturnCross>("saturnCross")
        .slot<&PlanetScript::uranusCross>("uranusCross")
        .slot<&PlanetScript::planetxCross>("planetxCross")
        .slot<&PlanetScript::neptuneCross>("neptuneCross")
        .slot<&PlanetScript::planetsNamed>("planetsNamed")
        .slot<&PlanetScript::sceneChangerPanel>("sceneChangerPanel")
        .slot<&PlanetScript::sceneChangeBtn>("sceneChangeBtn")
        .op<&PlanetScript::SceneChangerButton>("SceneChangerButton")
        .op<&PlanetScript::Cross>("Cross")
        .op<&PlanetScript::SceneChangeCrossed>("SceneChangeCrossed")
        .op<&PlanetScript::MainPanelsCross>("MainPanelsCross")
        .op<&PlanetScript::CrossingPlanetPanels>("CrossingPlanetPanels")
        .op<&PlanetScript::AppearButtons>("AppearButtons")
        .op<&PlanetScript::crossButtonVanished>("crossButtonVanished")
        .op<&PlanetScript::Murcury>("Murcury")
        .op<&PlanetScript::MurcuryInDepth>("MurcuryInDepth")
        .op<&PlanetScript::MurcuryFacts>("MurcuryFacts")
        .op<&PlanetScript::MurcuryFaq>("MurcuryFaq")
        .op<&PlanetScript::MurcuryTenThing>("MurcuryTenThing")
        .op<&PlanetScript::MercuryTrivia>("MercuryTrivia")
        .op<&PlanetScript::mercuryMoon>("mercuryMoon")
        .op<&PlanetScript::Venus>("Venus")
        .op<&PlanetScript::VenusInDepth>("VenusInDepth")
        .op<&PlanetScript::VenusFacts>("VenusFacts")
        .op<&PlanetScript::VenusTenThing>("VenusTenThing")
        .op<&PlanetScript::VenusTrivia>("VenusTrivia")
        .op<&PlanetScript::VenusMoon>("VenusMoon")
        .op<&PlanetScript::Earth>("Earth")
        .op<&PlanetScript::EarthInDepth>("EarthInDepth")
        .op<&PlanetScript::EarthFacts>("EarthFacts")
        .op<&PlanetScript::EarthFaq>("EarthFaq")
        .op<&PlanetScript::EarthTenThing>("EarthTenThing")
        .op<&PlanetScript::EarthTrivia>("EarthTrivia")
        .op<&PlanetScript::EarthMoon>("EarthMoon")
        .op<&PlanetScript::Mars>("Mars")
        .op<&PlanetScript::MarsInDepth>("MarsInDepth")
        .op<&PlanetScript::MarsFacts>("MarsFacts")
        .op<&PlanetScript::MarsFaq>("MarsFaq")
        .op<&PlanetScript::MarsTenThing>("MarsTenThing")
        .op<&PlanetScript::marsMoon>("marsMoon")
        .op<&PlanetScript::Jupiter>("Jupiter")
        .op<&PlanetScript::JupiterInDepth>("JupiterInDepth")
        .op<&PlanetScript::JupiterFacts>("JupiterFacts")
        .op<&PlanetScript::JupiterTenThing>("JupiterTenThing")
        .op<&PlanetScript::JupiterMoon>("JupiterMoon")
        .op<&PlanetScript::Saturn>("Saturn")
        .op<&PlanetScript::SaturnInDepth>("SaturnInDepth")
        .op<&PlanetScript::SaturnFacts>("SaturnFacts")
        .op<&PlanetScript::SaturnTenThing>("SaturnTenThing")
        .op<&PlanetScript::SaturnRings>("SaturnRings")
        .op<&PlanetScript::SaturnMoon>("SaturnMoon")
        .op<&PlanetScript::Uranus>("Uranus")
        .op<&PlanetScript::UranusInDepth>("UranusInDepth")
        .op<&PlanetScript::UranusFacts>("UranusFacts")
        .op<&PlanetScript::UranusTenThing>("UranusTenThing")
        .op<&PlanetScript::UranusRings>("UranusRings")
        .op<&PlanetScript::UranusMoon>("UranusMoon")
        .op<&PlanetScript::Neptune>("Neptune")
        .op<&PlanetScript::NeptuneInDepth>("NeptuneInDepth")
        .op<&PlanetScript::NeptuneFacts>("NeptuneFacts")
        .op<&PlanetScript::NeptuneFaq>("NeptuneFaq")
        .op<&PlanetScript::NeptuneTenThing>("NeptuneTenThing")
        .op<&PlanetScript::NeptuneTrivia>("NeptuneTrivia")
        .op<&PlanetScript::NeptuneMoon>("NeptuneMoon")
        .op<&PlanetScript::PlanetX>("PlanetX")
        .op<&PlanetScript::PlanetXInDepth>("PlanetXInDepth")
        .op<&PlanetScript::PlanetXOverView>("PlanetXOverView")
        .op<&PlanetScript::PlanetXWhatNext>("PlanetXWhatNext")
        .op<&PlanetScript::ThreeDViews>("ThreeDViews")
        .op<&PlanetScript::PlanetsOnebyone>("PlanetsOnebyone")
        .op<&PlanetScript::PicturesView>("PicturesView")
        .op<&PlanetScript::ThreeDPicBack>("ThreeDPicBack")
        .op<&PlanetScript::MurcurySurface>("MurcurySurface")
        .op<&PlanetScript::MurcuryIn>("MurcuryIn")
        .op<&PlanetScript::VenusSurface>("VenusSurface")
        .op<&PlanetScript::VenusIn>("VenusIn")
        .op<&PlanetScript::EarthSurface>("EarthSurface")
        .op<&PlanetScript::EarthIn>("EarthIn")
        .op<&PlanetScript::MarsSurface>("MarsSurface")
        .op<&PlanetScript::MarsIn>("MarsIn")
        .op<&PlanetScript::JupiterSurface>("JupiterSurface")
        .op<&PlanetScript::JupiterIn>("JupiterIn")
        .op<&PlanetScript::SaturnSurface>("SaturnSurface")
        .op<&PlanetScript::SaturnIn>("SaturnIn")
        .op<&PlanetScript::UranusSurface>("UranusSurface")
        .op<&PlanetScript::UranusIn>("UranusIn")
        .op<&PlanetScript::NeptuneSurface>("NeptuneSurface")
        .op<&PlanetScript::NeptuneIn>("NeptuneIn")
        .op<&PlanetScript::PanetxSurface>("PanetxSurface")
        .op<&PlanetScript::PlanetxIn>("PlanetxIn")
        .onUpdate<&PlanetScript::update>();
  }

 private:
  using Member = Slot PlanetScript::*;
  // Puts a slot and its kind side by side, so that one table can serve for body panels, reading
  // panels or both together. The flag is the only mark of the kind in the table; a wrong value
  // would put the panel into the wrong group.
  struct Panel {
    // A pointer to member and not a slot: it says which slot is meant, and an object is needed to
    // reach it, as in `this->*slot`. This is what allows the table to be a constant shared by all
    // instances.
    Member slot;
    // The owning body is not stored, only implied by position. From venusFactsPanel at entry 16,
    // walking back past 15 reaches the first true at 14, which is venusPanel. A reading panel
    // added at the end of the table would therefore count as one of Planet X's.
    bool bodyPanel;  // else a reading panel of the body panel before it
  };

  // The slot groups that the operations name over and over, each in declared order.

  // The nine body panels, each followed by its reading panels (45 in all).
  static constexpr Panel kPanels[] = {
      {&PlanetScript::mercuryPanel, true},
      {&PlanetScript::murcuryInDepthPanel, false},
      {&PlanetScript::murcuryFactPanel, false},
      {&PlanetScript::mercuryFaqPanel, false},
      {&PlanetScript::mercury10ThingPanel, false},
      {&PlanetScript::mercuryTriviaPanel, false},
      {&PlanetScript::mercuryMoonPanel, false},
      {&PlanetScript::earthPanel, true},
      {&PlanetScript::earthInDepthPanel, false},
      {&PlanetScript::earthFactsPanel, false},
      {&PlanetScript::earthFaqPanel, false},
      {&PlanetScript::earth10ThingsPanel, false},
      {&PlanetScript::earthMoonPanel, false},
      {&PlanetScript::earthTriviaPanel, false},
      {&PlanetScript::venusPanel, true},
      {&PlanetScript::venusInDepthPanel, false},
      {&PlanetScript::venusFactsPanel, false},
      {&PlanetScript::venusTenThingPanel, false},
      {&PlanetScript::venusTriviaPanel, false},
      {&PlanetScript::venusMoonPanel, false},
      {&PlanetScript::marsPanel, true},
      {&PlanetScript::marsInDepthPanel, false},
      {&PlanetScript::marsFactsPanel, false},
      {&PlanetScript::marsFaqPanel, false},
      {&PlanetScript::marsTenThingPanel, false},
      {&PlanetScript::marsMoonsPanel, false},
      {&PlanetScript::jupiterPanel, true},
      {&PlanetScript::jupiterInDepthPanel, false},
      {&PlanetScript::jupiterFactsPanel, false},
      {&PlanetScript::jupiterTenThingPanel, false},
      {&PlanetScript::jupiterMoonPanel, false},
      {&PlanetScript::saturnPanel, true},
      {&PlanetScript::saturnInDepthPanel, false},
      {&PlanetScript::saturnFactsPanel, false},
      {&PlanetScript::saturnTenThingsPanel, false},
      {&PlanetScript::saturnRingsPanel, false},
      {&PlanetScript::saturnMoonsPanel, false},
      {&PlanetScript::UranusPanel, true},
      {&PlanetScript::UranusInDepthPanel, false},
      {&PlanetScript::UranusFactsPanel, false},
      {&PlanetScript::uranusTenThingPanel, false},
      {&PlanetScript::UranusRingPanel, false},
      {&PlanetScript::UranusMoonPanel, false},
      {&PlanetScript::neptunePanel, true},
      {&PlanetScript::neptuneInDepthPanel, false},
      {&PlanetScript::neptuneFactsPanel, false},
      {&PlanetScript::neptuneFaqPanel, false},
      {&PlanetScript::neptuneTenThingsPanel, false},
      {&PlanetScript::neptuneMoonPanel, false},
      {&PlanetScript::neptuneTriviaPanel, false},
      {&PlanetScript::planetXPanel, true},
      {&PlanetScript::planetxInDepthPanel, false},
      {&PlanetScript::planetxOverViewPanel, false},
      {&PlanetScript::planetXWhatNextPanel, false},
  };
  // Together with kInteriorModels this covers all eighteen models. kModelHideOrder lists the same
  // eighteen again in an order of its own, starting with Mercury's two and then those of Mars, so
  // a model added here has to be added there as well.
  static constexpr Member kSurfaceModels[] = {
      &PlanetScript::mercuryRound, &PlanetScript::earthround,   &PlanetScript::venusRound,
      &PlanetScript::marsRound,    &PlanetScript::jupiterRound, &PlanetScript::saturnRound,
      &PlanetScript::uranusRound,  &PlanetScript::neptuneRound, &PlanetScript::planetXRound,
  };
  // Not parallel to kSurfaceModels: entry 1 is Venus here and Earth there, and entry 2 is the
  // other way round. One index used for both tables would pair the surface of one body with the
  // interior of another. The tables of PlanetInside do line up, so code cannot be carried over on
  // that assumption.
  static constexpr Member kInteriorModels[] = {
      &PlanetScript::mercuryInside, &PlanetScript::venusInside,   &PlanetScript::earthInside,
      &PlanetScript::marsInside,    &PlanetScript::jupiterInside, &PlanetScript::saturnInside,
      &PlanetScript::uranusInside,  &PlanetScript::neptuneInside, &PlanetScript::planetXInside,
  };
  // Planet X comes before Neptune here, at entries 7 and 8, while both model tables have Neptune
  // at 7 and Planet X at 8. The table suits a sweep over all nine controls; it cannot be indexed
  // by a body's position in another table.
  static constexpr Member kCrossButtons[] = {
      &PlanetScript::crossVanished, &PlanetScript::earthcorss,   &PlanetScript::venusCross,
      &PlanetScript::marsCross,     &PlanetScript::jupiterCross, &PlanetScript::saturnCross,
      &PlanetScript::uranusCross,   &PlanetScript::planetxCross, &PlanetScript::neptuneCross,
  };
  // The one order in which the eighteen models are hidden, by the model operations and by
  // ThreeDPicBack: body by body, though not always surface first.
  static constexpr Member kModelHideOrder[] = {
      &PlanetScript::mercuryInside, &PlanetScript::mercuryRound, &PlanetScript::marsInside,
      &PlanetScript::marsRound,     &PlanetScript::venusRound,   &PlanetScript::venusInside,
      &PlanetScript::earthInside,   &PlanetScript::earthround,   &PlanetScript::jupiterRound,
      &PlanetScript::jupiterInside, &PlanetScript::saturnInside, &PlanetScript::saturnRound,
      &PlanetScript::uranusRound,   &PlanetScript::uranusInside, &PlanetScript::neptuneRound,
      &PlanetScript::neptuneInside, &PlanetScript::planetXRound, &PlanetScript::planetXInside,
  };

  // Not an operation: it has no string in declare and is reached through the onUpdate entry there.
  void update();

  // Takes any of the Member tables, whatever their length, without copying. kPanels does not fit,
  // since its entries are Panel structs and not bare member pointers.
  void showEach(std::span<const Member> slots);
  // Has the same parameter as showEach, so a group can be passed to either. The span only refers
  // to its entries, and the tables are static constexpr, so they are there for every call.
  void hideEach(std::span<const Member> slots);
  // The group meant here is the nine entries of kPanels whose flag is true. The table starts with
  // one of them, mercuryPanel, and the last is planetXPanel at entry 50.
  void hideBodyPanels();
  // The counterpart for the 45 entries whose flag is false. Calling hideBodyPanels and then this
  // one covers the same 54 panels as hideBodyAndReadingPanels but in another order: all body
  // panels first, instead of each body panel followed by its own reading panels.
  void hideReadingPanels();
  // The body panels and reading panels together, in declared order.
  void hideBodyAndReadingPanels();
  // A model operation: the light, then `model`, then every other model hidden.
  void showOnlyModel(Member model);
};

}  // namespace orrery
