// The moons screen's navigation, its two views and the nine family operations.

#include "screens/moon_script.hpp"

#include "shell/navigation.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<MoonScript>();

using engine::hide;
using engine::show;
using Family = MoonScript::Family;
}  // namespace

void MoonScript::update() {
  backKeyRule(*this);
}

void MoonScript::SceneChangerButton() {
  returnToMenu(*this);
}

void MoonScript::ThreedFuncion() {
  show({&moonAll, &moonNames, &moonThreePicBack});
  hide({&sceneChangButn, &moonPanel, &moonThreeDbutton, &moonPicButton});
  hideAllFamilyGroups();
  hideAllMoonObjects();
  // A reading panel left open would lie, with its veil, over the view.
  hideAllReadingPanels();
}

void MoonScript::PicFunction() {
  show({&moonpicPanel, &moonThreePicBack});
  hide({&moonAll, &moonNames, &moonPanel, &moonThreeDbutton, &moonPicButton, &sceneChangButn});
  hideAllFamilyGroups();
  hideAllMoonObjects();
  hideAllReadingPanels();
}

void MoonScript::BackPicThree() {
  show({&moonPanel, &moonThreeDbutton, &moonPicButton, &sceneChangButn});
  hide({&moonpicPanel, &moonAll, &moonNames, &moonThreePicBack});
  adTrigger(*this);
}

// Brings up the main panel without its view controls.
void MoonScript::ApearMainButn() {
  show(moonPanel);
  hide({&moonNames, &sceneChangerPanel});
}

void MoonScript::PlanetsceneChangeCros() {
  show({&moonPanel, &moonThreeDbutton, &moonPicButton});
  hide(sceneChangerPanel);
}

// Of the families, only the Earth's group and moon object go with the main panel.
void MoonScript::Cross() {
  show(sceneChangerPanel);
  hide({&moonThreeDbutton, &moonPicButton, &enceladusMainPanel, &europaMainPanel, &moonMainPanel,
        &titanMainPanel, &earthMoonObjects, &earthMoons, &moonPanel});
  adTrigger(*this);
}

// Shows the four close controls again; no family group comes back.
// The reader lands on the main panel (the reading operation took the family away), which comes
// back whole, with the scene-change control and its own close control.
void MoonScript::CrossingMoonPanels() {
  show({&earthCrossed, &jupiterCrossed, &saturnCrossed, &marsCrossed});
  hide(moonAll);
  hideAllReadingPanels();
  show({&sceneChangButn, &moonCrosVanished});
}

void MoonScript::CrosingMoonsPanels() {
  show({&sceneChangButn, &moonCrosVanished});
  hide(moonAll);
  hideAllFamilyGroups();
  // Miranda is the one moon object that closing the families leaves as it was.
  hideMoonObjectsExcept({&MoonScript::urnausMiranda});
}

// Each family operation shows its group, hides every other family group and every moon object
// outside its family; the family's own moon objects stay as they were, for the moon operations
// to show one at a time.

void MoonScript::Moon() {
  show({&earthMoons, &moonPanel});
  hide({&sceneChangButn, &moonCrosVanished, &moonAll});
  hideOtherFamilyGroups(Family::Earth);
  hideMoonObjectsOutside(Family::Earth);
  adTrigger(*this);
}

void MoonScript::MarsMons() {
  show(marsMoons);
  hide({&moonCrosVanished, &sceneChangButn, &moonAll});
  hideOtherFamilyGroups(Family::Mars);
  hideMoonObjectsOutside(Family::Mars);
  adTrigger(*this);
}

void MoonScript::Europa() {
  show({&jupiterMoons, &moonPanel});
  hide({&moonCrosVanished, &moonAll, &sceneChangButn});
  hideOtherFamilyGroups(Family::Jupiter);
  hideMoonObjectsOutside(Family::Jupiter);
  adTrigger(*this);
}

void MoonScript::Enceladus() {
  show({&saturnMoons, &moonPanel});
  hide({&moonCrosVanished, &moonAll, &sceneChangButn});
  hideOtherFamilyGroups(Family::Saturn);
  hideMoonObjectsOutside(Family::Saturn);
  adTrigger(*this);
}

// Titan opens the Uranus family group, where Titan's reading panels are reached, and takes
// away Enceladus's main panel.
void MoonScript::Titan() {
  show({&uranusMoons, &moonPanel});
  hide({&moonCrosVanished, &moonAll, &sceneChangButn, &enceladusMainPanel});
  hideOtherFamilyGroups(Family::Uranus);
  hideMoonObjectsOutside(Family::Uranus);
  adTrigger(*this);
}

void MoonScript::NeptuneMoonse() {
  show(neptuneMoons);
  hide({&moonCrosVanished, &sceneChangButn, &moonAll});
  hideOtherFamilyGroups(Family::Neptune);
  // Not the family rule: Proteus of its own family goes, while Triton and, of the Uranus
  // family, Umbriel stay as they were.
  hideMoonObjectsExcept({&MoonScript::neptuneTriton, &MoonScript::uranusUmbriel});
  adTrigger(*this);
}

void MoonScript::PlutoMoone() {
  show(plutoMoons);
  hide({&moonCrosVanished, &sceneChangButn, &moonAll});
  hideOtherFamilyGroups(Family::Pluto);
  hideMoonObjectsOutside(Family::Pluto);
  adTrigger(*this);
}

void MoonScript::HaumeaMoone() {
  show(haumeaMoons);
  hide({&moonCrosVanished, &sceneChangButn, &moonAll});
  hideOtherFamilyGroups(Family::Haumea);
  hideMoonObjectsOutside(Family::Haumea);
}

void MoonScript::erisMoone() {
  show(erisMoons);
  hide({&moonCrosVanished, &sceneChangButn, &moonAll});
  hideOtherFamilyGroups(Family::Eris);
  hideMoonObjectsOutside(Family::Eris);
}

}  // namespace orrery
