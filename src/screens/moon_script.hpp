#pragma once

#include <initializer_list>

#include "engine/binding.hpp"

namespace orrery {

// The moons screen: a main panel, a model view of all the moons and a picture view, the
// scene-changer panel, nine moon families (a family group and one moon object per moon) and
// the reading panels of four featured moons. The navigation, views and family operations are in
// moon_script.cpp, the reading and single-moon operations in moon_script_moons.cpp, and the
// families, moon objects and reading panels as data, with the rules over them, in
// moon_script_groups.cpp.
class MoonScript : public engine::Behaviour {
 public:
  // The main panel, the model view, the picture view and their controls.
  engine::Slot<engine::Object> moonPanel, moonAll, moonThreeDbutton, moonPicButton,
      moonThreePicBack, moonpicPanel, moonNames;
  // Each featured moon's main panel, then its reading panels.
  engine::Slot<engine::Object> enceladusMainPanel, enceladusInDepthPanel, enceladusFactsPanel,
      enceladusFlyByPanel, enceladusDecadePanel;
  engine::Slot<engine::Object> europaMainPanel, europaInDepthPanel, europaFactsPanel,
      europaFaqPanel, europa10ThingsPanel;
  engine::Slot<engine::Object> moonMainPanel, moonInDepthPanel, moonFactsPanel, moonFaqPanel,
      moonMisConceptPanel, moon10ThingsPanel, moonTriviaPanel;
  engine::Slot<engine::Object> titanMainPanel, titanInDepthPanel, titanOverViewPanel,
      titanFactsPanel;
  // The family groups, one per parent body.
  engine::Slot<engine::Object> earthMoons, marsMoons, jupiterMoons, saturnMoons, uranusMoons,
      neptuneMoons, plutoMoons, haumeaMoons, erisMoons;
  // The moon objects, family by family.
  engine::Slot<engine::Object> earthMoonObjects;
  engine::Slot<engine::Object> marsDemios, marsPhobos;
  engine::Slot<engine::Object> jupiterCallisto, jupiterEuropa, jupiterGenemode, jupiterIo;
  engine::Slot<engine::Object> saturnDoni, saturnEncldus, saturnEpimths, saturnheln, saturnHypron,
      saturnIpets, saturnJans, saturnMims, saturnPandra;
  // Saturn moons that no operation shows or hides: they keep the state the content gives them.
  engine::Slot<engine::Object> saturnphobe, saturnPromets, saturnRea, saturntetes, saturnTitan;
  engine::Slot<engine::Object> uranusAriel, urnausMiranda, uranusOberon, urnausTitn, uranusUmbriel;
  engine::Slot<engine::Object> neptuneProteos, neptuneTriton;
  engine::Slot<engine::Object> plutoMoonn;
  engine::Slot<engine::Object> haumiaika, haumiaNamka;
  engine::Slot<engine::Object> erisMoonn;
  // The featured moons' close controls (Titan's is marsCrossed).
  engine::Slot<engine::Object> earthCrossed, jupiterCrossed, saturnCrossed, marsCrossed;
  // Used by no operation.
  engine::Slot<engine::Object> apearButtons;
  engine::Slot<engine::Object> moonCrosVanished, sceneChangerPanel, sceneChangButn;

  // Navigation and views.
  void SceneChangerButton();
  void ThreedFuncion();
  void PicFunction();
  void BackPicThree();
  void ApearMainButn();
  void PlanetsceneChangeCros();
  void Cross();
  void CrossingMoonPanels();
  void CrosingMoonsPanels();

  // The nine families, one operation each.
  void Moon();
  void MarsMons();
  void Europa();
  void Enceladus();
  void Titan();
  void NeptuneMoonse();
  void PlutoMoone();
  void HaumeaMoone();
  void erisMoone();

  // The featured moons' reading panels.
  void EnceladusInDepth();
  void EnceladusFacts();
  void EnceladusFlyBy();
  void EnceladusDecades();
  void EuropaInDepth();
  void EuropaFacts();
  void EuropaFaqs();
  void EuropaTenThings();
  void MoonInDepth();
  void MoonFacts();
  void MoonFaqs();
  void MoonMisConcept();
  void MoonTenThings();
  void MoonTrivia();
  void TitanOverView();
  void TitanInDepth();
  void TitanFacts();

  // One moon of a family at a time.
  void ChandaMoon();
  void MarsDeimios();
  void MarsPhobosMoon();
  void jupiterCalsto();
  void jupterEurpa();
  void jupterGenmod();
  void juptrIo();
  void SatrnDionee();
  void SatrnEnclds();
  void SatrnEphimtus();
  void SatrnHln();
  void SatrnHyperione();
  void SatrnIpetus();
  void SatrnJanuse();
  void SatrnMimase();
  void SatrnPandre();
  void UrnsAreale();
  void UrnsMirandae();
  void UrnsOberone();
  void urnsTitaniae();
  void UrnsUmbriale();
  void NeptuneProteuse();
  void NeptuneTritone();
  void PlutoCharoone();
  void HaumeaIakae();
  void HaumeaNamekae();
  void erisDysnomiae();

  static void declare(engine::Declaration<MoonScript>& d) {
    d.name("MoonScript")
        .slot<&MoonScript::moonPanel>("moonPanel")
        .slot<&MoonScript::moonAll>("moonAll")
        .slot<&MoonScript::moonThreeDbutton>("moonThreeDbutton")
        .slot<&MoonScript::moonPicButton>("moonPicButton")
        .slot<&MoonScript::moonThreePicBack>("moonThreePicBack")
        .slot<&MoonScript::moonpicPanel>("moonpicPanel")
        .slot<&MoonScript::moonNames>("moonNames")
        .slot<&MoonScript::enceladusMainPanel>("enceladusMainPanel")
        .slot<&MoonScript::enceladusInDepthPanel>("enceladusInDepthPanel")
        .slot<&MoonScript::enceladusFactsPanel>("enceladusFactsPanel")
        .slot<&MoonScript::enceladusFlyByPanel>("enceladusFlyByPanel")
        .slot<&MoonScript::enceladusDecadePanel>("enceladusDecadePanel")
        .slot<&MoonScript::europaMainPanel>("europaMainPanel")
        .slot<&MoonScript::europaInDepthPanel>("europaInDepthPanel")
        .slot<&MoonScript::europaFactsPanel>("europaFactsPanel")
        .slot<&MoonScript::europaFaqPanel>("europaFaqPanel")
        .slot<&MoonScript::europa10ThingsPanel>("europa10ThingsPanel")
        .slot<&MoonScript::moonMainPanel>("moonMainPanel")
        .slot<&MoonScript::moonInDepthPanel>("moonInDepthPanel")
        .slot<&MoonScript::moonFactsPanel>("moonFactsPanel")
        .slot<&MoonScript::moonFaqPanel>("moonFaqPanel")
        .slot<&MoonScript::moonMisConceptPanel>("moonMisConceptPanel")
        .slot<&MoonScript::moon10ThingsPanel>("moon10ThingsPanel")
        .slot<&MoonScript::moonTriviaPanel>("moonTriviaPanel")
        .slot<&MoonScript::titanMainPanel>("titanMainPanel")
        .slot<&MoonScript::titanInDepthPanel>("titanInDepthPanel")
        .slot<&MoonScript::titanOverViewPanel>("titanOverViewPanel")
        .slot<&MoonScript::titanFactsPanel>("titanFactsPanel")
        .slot<&MoonScript::earthMoons>("earthMoons")
        .slot<&MoonScript::marsMoons>("marsMoons")
        .slot<&MoonScript::jupiterMoons>("jupiterMoons")
        .slot<&MoonScript::saturnMoons>("saturnMoons")
        .slot<&MoonScript::uranusMoons>("uranusMoons")
        .slot<&MoonScript::neptuneMoons>("neptuneMoons")
        .slot<&MoonScript::plutoMoons>("plutoMoons")
        .slot<&MoonScript::haumeaMoons>("haumeaMoons")
        .slot<&MoonScript::erisMoons>("erisMoons")
        .slot<&MoonScript::earthMoonObjects>("earthMoonObjects")
        .slot<&MoonScript::marsDemios>("marsDemios")
        .slot<&MoonScript::marsPhobos>("marsPhobos")
        .slot<&MoonScript::jupiterCallisto>("jupiterCallisto")
        .slot<&MoonScript::jupiterEuropa>("jupiterEuropa")
        .slot<&MoonScript::jupiterGenemode>("jupiterGenemode")
        .slot<&MoonScript::jupiterIo>("jupiterIo")
        .slot<&MoonScript::saturnDoni>("saturnDoni")
        .slot<&MoonScript::saturnEncldus>("saturnEncldus")
        .slot<&MoonScript::saturnEpimths>("saturnEpimths")
        .slot<&MoonScript::saturnheln>("saturnheln")
        .slot<&MoonScript::saturnHypron>("saturnHypron")
        .slot<&MoonScript::saturnIpets>("saturnIpets")
        .slot<&MoonScript::saturnJans>("saturnJans")
        .slot<&MoonScript::saturnMims>("saturnMims")
        .slot<&MoonScript::saturnPandra>("saturnPandra")
        .slot<&MoonScript::saturnphobe>("saturnphobe")
        .slot<&MoonScript::saturnPromets>("saturnPromets")
        .slot<&MoonScript::saturnRea>("saturnRea")
        .slot<&MoonScript::saturntetes>("saturntetes")
        .slot<&MoonScript::saturnTitan>("saturnTitan")
        .slot<&MoonScript::uranusAriel>("uranusAriel")
        .slot<&MoonScript::urnausMiranda>("urnausMiranda")
        .slot<&MoonScript::uranusOberon>("uranusOberon")
        .slot<&MoonScript::urnausTitn>("urnausTitn")
        .slot<&MoonScript::uranusUmbriel>("uranusUmbriel")
        .slot<&MoonScript::neptuneProteos>("neptuneProteos")
        .slot<&MoonScript::neptuneTriton>("neptuneTriton")
        .slot<&MoonScript::plutoMoonn>("plutoMoonn")
        .slot<&MoonScript::haumiaika>("haumiaika")
        .slot<&MoonScript::haumiaNamka>("haumiaNamka")
        .slot<&MoonScript::erisMoonn>("erisMoonn")
        .slot<&MoonScript::earthCrossed>("earthCrossed")
        .slot<&MoonScript::jupiterCrossed>("jupiterCrossed")
        .slot<&MoonScript::saturnCrossed>("saturnCrossed")
        .slot<&MoonScript::marsCrossed>("marsCrossed")
        .slot<&MoonScript::apearButtons>("apearButtons")
        .slot<&MoonScript::moonCrosVanished>("moonCrosVanished")
        .slot<&MoonScript::sceneChangerPanel>("sceneChangerPanel")
        .slot<&MoonScript::sceneChangButn>("sceneChangButn")
        .op<&MoonScript::SceneChangerButton>("SceneChangerButton")
        .op<&MoonScript::ThreedFuncion>("ThreedFuncion")
        .op<&MoonScript::PicFunction>("PicFunction")
        .op<&MoonScript::BackPicThree>("BackPicThree")
        .op<&MoonScript::ApearMainButn>("ApearMainButn")
        .op<&MoonScript::PlanetsceneChangeCros>("PlanetsceneChangeCros")
        .op<&MoonScript::Cross>("Cross")
        .op<&MoonScript::CrossingMoonPanels>("CrossingMoonPanels")
        .op<&MoonScript::CrosingMoonsPanels>("CrosingMoonsPanels")
        .op<&MoonScript::Moon>("Moon")
        .op<&MoonScript::MarsMons>("MarsMons")
        .op<&MoonScript::Europa>("Europa")
        .op<&MoonScript::Enceladus>("Enceladus")
        .op<&MoonScript::Titan>("Titan")
        .op<&MoonScript::NeptuneMoonse>("NeptuneMoonse")
        .op<&MoonScript::PlutoMoone>("PlutoMoone")
        .op<&MoonScript::HaumeaMoone>("HaumeaMoone")
        .op<&MoonScript::erisMoone>("erisMoone")
        .op<&MoonScript::EnceladusInDepth>("EnceladusInDepth")
        .op<&MoonScript::EnceladusFacts>("EnceladusFacts")
        .op<&MoonScript::EnceladusFlyBy>("EnceladusFlyBy")
        .op<&MoonScript::EnceladusDecades>("EnceladusDecades")
        .op<&MoonScript::EuropaInDepth>("EuropaInDepth")
        .op<&MoonScript::EuropaFacts>("EuropaFacts")
        .op<&MoonScript::EuropaFaqs>("EuropaFaqs")
        .op<&MoonScript::EuropaTenThings>("EuropaTenThings")
        .op<&MoonScript::MoonInDepth>("MoonInDepth")
        .op<&MoonScript::MoonFacts>("MoonFacts")
        .op<&MoonScript::MoonFaqs>("MoonFaqs")
        .op<&MoonScript::MoonMisConcept>("MoonMisConcept")
        .op<&MoonScript::MoonTenThings>("MoonTenThings")
        .op<&MoonScript::MoonTrivia>("MoonTrivia")
        .op<&MoonScript::TitanOverView>("TitanOverView")
        .op<&MoonScript::TitanInDepth>("TitanInDepth")
        .op<&MoonScript::TitanFacts>("TitanFacts")
        .op<&MoonScript::ChandaMoon>("ChandaMoon")
        .op<&MoonScript::MarsDeimios>("MarsDeimios")
        .op<&MoonScript::MarsPhobosMoon>("MarsPhobosMoon")
        .op<&MoonScript::jupiterCalsto>("jupiterCalsto")
        .op<&MoonScript::jupterEurpa>("jupterEurpa")
        .op<&MoonScript::jupterGenmod>("jupterGenmod")
        .op<&MoonScript::juptrIo>("juptrIo")
        .op<&MoonScript::SatrnDionee>("SatrnDionee")
        .op<&MoonScript::SatrnEnclds>("SatrnEnclds")
        .op<&MoonScript::SatrnEphimtus>("SatrnEphimtus")
        .op<&MoonScript::SatrnHln>("SatrnHln")
        .op<&MoonScript::SatrnHyperione>("SatrnHyperione")
        .op<&MoonScript::SatrnIpetus>("SatrnIpetus")
        .op<&MoonScript::SatrnJanuse>("SatrnJanuse")
        .op<&MoonScript::SatrnMimase>("SatrnMimase")
        .op<&MoonScript::SatrnPandre>("SatrnPandre")
        .op<&MoonScript::UrnsAreale>("UrnsAreale")
        .op<&MoonScript::UrnsMirandae>("UrnsMirandae")
        .op<&MoonScript::UrnsOberone>("UrnsOberone")
        .op<&MoonScript::urnsTitaniae>("urnsTitaniae")
        .op<&MoonScript::UrnsUmbriale>("UrnsUmbriale")
        .op<&MoonScript::NeptuneProteuse>("NeptuneProteuse")
        .op<&MoonScript::NeptuneTritone>("NeptuneTritone")
        .op<&MoonScript::PlutoCharoone>("PlutoCharoone")
        .op<&MoonScript::HaumeaIakae>("HaumeaIakae")
        .op<&MoonScript::HaumeaNamekae>("HaumeaNamekae")
        .op<&MoonScript::erisDysnomiae>("erisDysnomiae")
        .onUpdate<&MoonScript::update>();
  }

  using Member = engine::Slot<engine::Object> MoonScript::*;
  enum class Family { Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Haumea, Eris };

 private:
  void update();

  // The rules over the families and the reading panels (moon_script_groups.cpp). Each hides in
  // declaration order.
  void hideAllFamilyGroups() const;
  // Every other family group: the eight groups but the family's own.
  void hideOtherFamilyGroups(Family own) const;
  // The family groups that a moon operation of `family` does not keep.
  void hideFamilyGroupsNotKeptBy(Family family) const;
  void hideAllMoonObjects() const;
  // Every moon object outside the family.
  void hideMoonObjectsOutside(Family family) const;
  // Every moon object but the ones given.
  void hideMoonObjectsExcept(std::initializer_list<Member> kept) const;
  void hideAllReadingPanels() const;

  // A reading operation: shows `panel`, then hides the other reading panels of its featured
  // moon, that moon's family group, its close control and the model view.
  void openReadingPanel(Member panel) const;
  // A moon operation: shows `moon`, then hides every other moon object and the family groups
  // that its family does not keep.
  void showOnlyMoon(Member moon) const;
};

}  // namespace orrery
