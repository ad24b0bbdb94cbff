// The moons screen's reading operations (one reading panel of a featured moon) and moon
// operations (one moon object of a family, in place of the one shown before). Each makes its
// one show first, so an empty slot among the hides still leaves the new panel or moon shown.

#include "screens/moon_script.hpp"
#include "shell/navigation.hpp"

namespace orrery {

namespace {
using engine::hide;
using engine::show;
using M = MoonScript;
using Family = MoonScript::Family;
}  // namespace

// ---- Reading operations ----

void MoonScript::EnceladusInDepth() {
  openReadingPanel(&M::enceladusInDepthPanel);
}
void MoonScript::EnceladusFacts() {
  openReadingPanel(&M::enceladusFactsPanel);
  adTrigger(*this);
}
void MoonScript::EnceladusFlyBy() {
  openReadingPanel(&M::enceladusFlyByPanel);
}
void MoonScript::EnceladusDecades() {
  openReadingPanel(&M::enceladusDecadePanel);
}

void MoonScript::EuropaInDepth() {
  openReadingPanel(&M::europaInDepthPanel);
}
void MoonScript::EuropaFacts() {
  openReadingPanel(&M::europaFactsPanel);
}
void MoonScript::EuropaFaqs() {
  openReadingPanel(&M::europaFaqPanel);
}
void MoonScript::EuropaTenThings() {
  openReadingPanel(&M::europa10ThingsPanel);
}

void MoonScript::MoonInDepth() {
  openReadingPanel(&M::moonInDepthPanel);
  adTrigger(*this);
}
void MoonScript::MoonFacts() {
  openReadingPanel(&M::moonFactsPanel);
}
void MoonScript::MoonFaqs() {
  openReadingPanel(&M::moonFaqPanel);
  adTrigger(*this);
}
void MoonScript::MoonMisConcept() {
  openReadingPanel(&M::moonMisConceptPanel);
}
void MoonScript::MoonTenThings() {
  openReadingPanel(&M::moon10ThingsPanel);
}
void MoonScript::MoonTrivia() {
  openReadingPanel(&M::moonTriviaPanel);
}

void MoonScript::TitanOverView() {
  openReadingPanel(&M::titanOverViewPanel);
}
void MoonScript::TitanInDepth() {
  openReadingPanel(&M::titanInDepthPanel);
}
void MoonScript::TitanFacts() {
  openReadingPanel(&M::titanFactsPanel);
}

// ---- Moon operations ----

// The one moon operation that also takes away the scene-change control.
void MoonScript::ChandaMoon() {
  showOnlyMoon(&M::earthMoonObjects);
  hide(sceneChangButn);
}

void MoonScript::MarsDeimios() {
  showOnlyMoon(&M::marsDemios);
}
void MoonScript::MarsPhobosMoon() {
  showOnlyMoon(&M::marsPhobos);
}

void MoonScript::jupiterCalsto() {
  showOnlyMoon(&M::jupiterCallisto);
}
void MoonScript::jupterEurpa() {
  showOnlyMoon(&M::jupiterEuropa);
}
void MoonScript::jupterGenmod() {
  showOnlyMoon(&M::jupiterGenemode);
}
void MoonScript::juptrIo() {
  showOnlyMoon(&M::jupiterIo);
}

void MoonScript::SatrnDionee() {
  showOnlyMoon(&M::saturnDoni);
  adTrigger(*this);
}
void MoonScript::SatrnEnclds() {
  showOnlyMoon(&M::saturnEncldus);
  adTrigger(*this);
}
void MoonScript::SatrnEphimtus() {
  showOnlyMoon(&M::saturnEpimths);
  adTrigger(*this);
}
void MoonScript::SatrnHln() {
  showOnlyMoon(&M::saturnheln);
}
void MoonScript::SatrnHyperione() {
  showOnlyMoon(&M::saturnHypron);
}

// Not the rule: Haumea's Namaka stays as it was beside Iapetus.
void MoonScript::SatrnIpetus() {
  show(saturnIpets);
  hideMoonObjectsExcept({&M::saturnIpets, &M::haumiaNamka});
  hideFamilyGroupsNotKeptBy(Family::Saturn);
}

void MoonScript::SatrnJanuse() {
  showOnlyMoon(&M::saturnJans);
}
void MoonScript::SatrnMimase() {
  showOnlyMoon(&M::saturnMims);
}
void MoonScript::SatrnPandre() {
  showOnlyMoon(&M::saturnPandra);
}

void MoonScript::UrnsAreale() {
  showOnlyMoon(&M::uranusAriel);
  adTrigger(*this);
}
void MoonScript::UrnsMirandae() {
  showOnlyMoon(&M::urnausMiranda);
}
void MoonScript::UrnsOberone() {
  showOnlyMoon(&M::uranusOberon);
}
void MoonScript::urnsTitaniae() {
  showOnlyMoon(&M::urnausTitn);
}
void MoonScript::UrnsUmbriale() {
  showOnlyMoon(&M::uranusUmbriel);
}

// The Neptune and Pluto moons are the only ones that also close the model view.
void MoonScript::NeptuneProteuse() {
  showOnlyMoon(&M::neptuneProteos);
  hide(moonAll);
}
void MoonScript::NeptuneTritone() {
  showOnlyMoon(&M::neptuneTriton);
  hide(moonAll);
}

void MoonScript::PlutoCharoone() {
  showOnlyMoon(&M::plutoMoonn);
  hide(moonAll);
}

void MoonScript::HaumeaIakae() {
  showOnlyMoon(&M::haumiaika);
}

// Not the rule: Saturn's Iapetus stays as it was beside Namaka.
void MoonScript::HaumeaNamekae() {
  show(haumiaNamka);
  hideMoonObjectsExcept({&M::haumiaNamka, &M::saturnIpets});
  hideFamilyGroupsNotKeptBy(Family::Haumea);
}

// Not the rule: the ad trigger comes straight after the show, before any hide, so a trigger
// that faults leaves Dysnomia shown and nothing hidden.
void MoonScript::erisDysnomiae() {
  show(erisMoonn);
  adTrigger(*this);
  hideMoonObjectsExcept({&M::erisMoonn});
  hideFamilyGroupsNotKeptBy(Family::Eris);
}

}  // namespace orrery
