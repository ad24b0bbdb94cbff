#pragma once

#include "engine/binding.hpp"

namespace orrery {

// The small-bodies screen: a main panel listing comets, asteroids, Ceres, the dwarf planets,
// meteors and Pluto, a body panel with reading panels for each, a model view with a one-by-one
// view of six surfaces, and a picture view.
class SmallBodiesScript : public engine::Behaviour {
 public:
  using Panel = engine::Slot<engine::Object>;

  Panel smallBodiesPanel, smallTHreeDView, smallPicView, smallBack, smallPicPanel, small3DViewPanel,
      oneByOne;
  Panel cometMainPanel, cometInDepthPanel, cometBasicPanel, cometFaqPanel, comet10ThingsPanel,
      cometTriviaPanel;
  Panel asteroidMainPanel, asteroidInDepthPanel, asteroidFactsPanel, asteroidFaqPanel,
      asteroidClasificationPanel, asteroidTriviaPanel, asteroid10ThingPanel;
  Panel ceresMainPanel, ceresInDepthPanel, ceresOverviewPanel, ceresFactsPanel;
  Panel dwarfMainPanel, dwarfInDepthPanel, dwarfFactsPanel, dwarfFaqPanel, dwarfTriviaPanel,
      dwarf10ThingPanel;
  Panel meteorsMainPanel, meteorsInDepthPanel, meteorsFaqPanel, meteors10ThingsPanel;
  Panel plutoMainPanel, plutoInDepthPanel, plutoFactsPanel, plutoFaqPanel, pluto10ThingsPanel,
      plutoMooonPanel, plutoTriviaPanel, plutoBasicFactsPanel;
  Panel cometsRound, asteroidsRound, ceresRound, dwarfRound, plutoRound, meteorsRound;
  Panel plutoInside, ceresInside, apearBtn;
  Panel cometCross, asteroidCross, ceresCross, dwarfCross, meteorCross, plutoCross;
  Panel nameSmallBodies, smallBodiesObjects, sceneChangerPanel, sceneChangeBtn;

  // The screen
  void SceneChangerButton();
  void Cross();
  void CrossingSmallBodiesPanels();
  void CrosingMainPanel();
  void changerBtnCross();
  void ApearBtns();
  // The views
  void SmallThreedView();
  void SmallPicView();
  void ToOnebyOne();
  void SmallBackBtn();
  void CometSurface();
  void AsteroidSurface();
  void CeresSurface();
  void DwarfSurface();
  void MeteorsSurface();
  void PlutoSurface();
  // Comets
  void Comets();
  void CometsInDepth();
  void CometsFacts();
  void CometsFaqs();
  void CometsTenThings();
  void CometsTrivia();
  // Asteroids
  void Asteroids();
  void AsteroidsInDepth();
  void AsteroidsClasification();
  void AsteroidFaqs();
  void AsteroidsFacts();
  void AsteroidsTrivia();
  void AsteroidsTenThings();
  // Ceres
  void Ceres();
  void CeresInDepth();
  void CeresOverView();
  void CeresFacts();
  // Dwarf planets
  void Dwarfs();
  void DwarfsInDepth();
  void DwarfsFacts();
  void DwarfsFaqs();
  void DwarfsTenThings();
  void DwarfsTrivia();
  // Meteors
  void Meteors();
  void MeteorsInDepth();
  void MeteorsFaqs();
  void MeteorsTenThings();
  // Pluto
  void Pluto();
  void PlutoInDepth();
  void PlutoFacts();
  void PlutoFaqs();
  void PlutoTrivia();
  void PlutoTenThings();
  void PlutoMoons();
  void PlutoBasicFacts();

  static void declare(engine::Declaration<SmallBodiesScript>& d) {
    using S = SmallBodiesScript;
    d.name("SmallBodiesScript")
        .slot<&S::smallBodiesPanel>("smallBodiesPanel")
        .slot<&S::smallTHreeDView>("smallTHreeDView")
        .slot<&S::smallPicView>("smallPicView")
        .slot<&S::smallBack>("smallBack")
        .slot<&S::smallPicPanel>("smallPicPanel")
        .slot<&S::small3DViewPanel>("small3DViewPanel")
        .slot<&S::oneByOne>("oneByOne")
        .slot<&S::cometMainPanel>("cometMainPanel")
        .slot<&S::cometInDepthPanel>("cometInDepthPanel")
        .slot<&S::cometBasicPanel>("cometBasicPanel")
        .slot<&S::cometFaqPanel>("cometFaqPanel")
        .slot<&S::comet10ThingsPanel>("comet10ThingsPanel")
        .slot<&S::cometTriviaPanel>("cometTriviaPanel")
        .slot<&S::asteroidMainPanel>("asteroidMainPanel")
        .slot<&S::asteroidInDepthPanel>("asteroidInDepthPanel")
        .slot<&S::asteroidFactsPanel>("asteroidFactsPanel")
        .slot<&S::asteroidFaqPanel>("asteroidFaqPanel")
        .slot<&S::asteroidClasificationPanel>("asteroidClasificationPanel")
        .slot<&S::asteroidTriviaPanel>("asteroidTriviaPanel")
        .slot<&S::asteroid10ThingPanel>("asteroid10ThingPanel")
        .slot<&S::ceresMainPanel>("ceresMainPanel")
        .slot<&S::ceresInDepthPanel>("ceresInDepthPanel")
        .slot<&S::ceresOverviewPanel>("ceresOverviewPanel")
        .slot<&S::ceresFactsPanel>("ceresFactsPanel")
        .slot<&S::dwarfMainPanel>("dwarfMainPanel")
        .slot<&S::dwarfInDepthPanel>("dwarfInDepthPanel")
        .slot<&S::dwarfFactsPanel>("dwarfFactsPanel")
        .slot<&S::dwarfFaqPanel>("dwarfFaqPanel")
        .slot<&S::dwarfTriviaPanel>("dwarfTriviaPanel")
        .slot<&S::dwarf10ThingPanel>("dwarf10ThingPanel")
        .slot<&S::meteorsMainPanel>("meteorsMainPanel")
        .slot<&S::meteorsInDepthPanel>("meteorsInDepthPanel")
        .slot<&S::meteorsFaqPanel>("meteorsFaqPanel")
        .slot<&S::meteors10ThingsPanel>("meteors10ThingsPanel")
        .slot<&S::plutoMainPanel>("plutoMainPanel")
        .slot<&S::plutoInDepthPanel>("plutoInDepthPanel")
        .slot<&S::plutoFactsPanel>("plutoFactsPanel")
        .slot<&S::plutoFaqPanel>("plutoFaqPanel")
        .slot<&S::pluto10ThingsPanel>("pluto10ThingsPanel")
        .slot<&S::plutoMooonPanel>("plutoMooonPanel")
        .slot<&S::plutoTriviaPanel>("plutoTriviaPanel")
        .slot<&S::plutoBasicFactsPanel>("plutoBasicFactsPanel")
        .slot<&S::cometsRound>("cometsRound")
        .slot<&S::asteroidsRound>("asteroidsRound")
        .slot<&S::ceresRound>("ceresRound")
        .slot<&S::dwarfRound>("dwarfRound")
        .slot<&S::plutoRound>("plutoRound")
        .slot<&S::meteorsRound>("meteorsRound")
        .slot<&S::plutoInside>("plutoInside")
        .slot<&S::ceresInside>("ceresInside")
        .slot<&S::apearBtn>("apearBtn")
        .slot<&S::cometCross>("cometCross")
        .slot<&S::asteroidCross>("asteroidCross")
        .slot<&S::ceresCross>("ceresCross")
        .slot<&S::dwarfCross>("dwarfCross")
        .slot<&S::meteorCross>("meteorCross")
        .slot<&S::plutoCross>("plutoCross")
        .slot<&S::nameSmallBodies>("nameSmallBodies")
        .slot<&S::smallBodiesObjects>("smallBodiesObjects")
        .slot<&S::sceneChangerPanel>("sceneChangerPanel")
        .slot<&S::sceneChangeBtn>("sceneChangeBtn")
        .op<&S::SceneChangerButton>("SceneChangerButton")
        .op<&S::Cross>("Cross")
        .op<&S::CrossingSmallBodiesPanels>("CrossingSmallBodiesPanels")
        .op<&S::CrosingMainPanel>("CrosingMainPanel")
        .op<&S::changerBtnCross>("changerBtnCross")
        .op<&S::ApearBtns>("ApearBtns")
        .op<&S::SmallThreedView>("SmallThreedView")
        .op<&S::SmallPicView>("SmallPicView")
        .op<&S::ToOnebyOne>("ToOnebyOne")
        .op<&S::SmallBackBtn>("SmallBackBtn")
        .op<&S::CometSurface>("CometSurface")
        .op<&S::AsteroidSurface>("AsteroidSurface")
        .op<&S::CeresSurface>("CeresSurface")
        .op<&S::DwarfSurface>("DwarfSurface")
        .op<&S::MeteorsSurface>("MeteorsSurface")
        .op<&S::PlutoSurface>("PlutoSurface")
        .op<&S::Comets>("Comets")
        .op<&S::CometsInDepth>("CometsInDepth")
        .op<&S::CometsFacts>("CometsFacts")
        .op<&S::CometsFaqs>("CometsFaqs")
        .op<&S::CometsTenThings>("CometsTenThings")
        .op<&S::CometsTrivia>("CometsTrivia")
        .op<&S::Asteroids>("Asteroids")
        .op<&S::AsteroidsInDepth>("AsteroidsInDepth")
        .op<&S::AsteroidsClasification>("AsteroidsClasification")
        .op<&S::AsteroidFaqs>("AsteroidFaqs")
        .op<&S::AsteroidsFacts>("AsteroidsFacts")
        .op<&S::AsteroidsTrivia>("AsteroidsTrivia")
        .op<&S::AsteroidsTenThings>("AsteroidsTenThings")
        .op<&S::Ceres>("Ceres")
        .op<&S::CeresInDepth>("CeresInDepth")
        .op<&S::CeresOverView>("CeresOverView")
        .op<&S::CeresFacts>("CeresFacts")
        .op<&S::Dwarfs>("Dwarfs")
        .op<&S::DwarfsInDepth>("DwarfsInDepth")
        .op<&S::DwarfsFacts>("DwarfsFacts")
        .op<&S::DwarfsFaqs>("DwarfsFaqs")
        .op<&S::DwarfsTenThings>("DwarfsTenThings")
        .op<&S::DwarfsTrivia>("DwarfsTrivia")
        .op<&S::Meteors>("Meteors")
        .op<&S::MeteorsInDepth>("MeteorsInDepth")
        .op<&S::MeteorsFaqs>("MeteorsFaqs")
        .op<&S::MeteorsTenThings>("MeteorsTenThings")
        .op<&S::Pluto>("Pluto")
        .op<&S::PlutoInDepth>("PlutoInDepth")
        .op<&S::PlutoFacts>("PlutoFacts")
        .op<&S::PlutoFaqs>("PlutoFaqs")
        .op<&S::PlutoTrivia>("PlutoTrivia")
        .op<&S::PlutoTenThings>("PlutoTenThings")
        .op<&S::PlutoMoons>("PlutoMoons")
        .op<&S::PlutoBasicFacts>("PlutoBasicFacts")
        .onStart<&S::start>()
        .onUpdate<&S::update>();
  }

 private:
  void start();
  void update();
};

}  // namespace orrery
