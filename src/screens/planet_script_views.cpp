// The planets screen's views: the model view, the one-by-one view with its eighteen surface and
// interior models, and the picture view, all left through the one back control.
#include "screens/planet_script.hpp"

#include "shell/navigation.hpp"

namespace orrery {

using engine::hide;
using engine::show;

void PlanetScript::ThreeDViews() {
  show(planetModel);
  show(planetsNamed);
  hide(planetPanel);
  show(onebyone);
  hide(threeDView);
  hide(pictureview);
  show(picThreDBack);
  hide(sceneChangeBtn);
  hideBodyAndReadingPanels();
}

void PlanetScript::PlanetsOnebyone() {
  show(ThreedPanel);
  hide(planetModel);
  hide(planetsNamed);
}

void PlanetScript::PicturesView() {
  show(picThreDBack);
  hide(planetPanel);
  show(picturePanel);
  hide(threeDView);
  hide(pictureview);
  hide(planetsNamed);
  hide(sceneChangeBtn);
  hideBodyAndReadingPanels();
}

// The ad trigger comes before the last hides, so an interstitial that cannot be asked for
// leaves the one-by-one control, the light and the models as they were.
void PlanetScript::ThreeDPicBack() {
  hide(planetModel);
  show(threeDView);
  show(pictureview);
  hide(ThreedPanel);
  show(planetPanel);
  hide(picThreDBack);
  hide(picturePanel);
  hide(planetsNamed);
  show(sceneChangeBtn);
  adTrigger(*this);
  hide(onebyone);
  hide(lightEnabled);
  hideEach(kModelHideOrder);
}

// ---- models: one shown at a time, with the light ----

void PlanetScript::showOnlyModel(Member model) {
  show(lightEnabled);
  show(this->*model);
  for (Member m : kModelHideOrder) {
    if (m != model) hide(this->*m);
  }
}

void PlanetScript::MurcurySurface() {
  showOnlyModel(&PlanetScript::mercuryRound);
}
void PlanetScript::MurcuryIn() {
  showOnlyModel(&PlanetScript::mercuryInside);
}
void PlanetScript::VenusSurface() {
  showOnlyModel(&PlanetScript::venusRound);
}
void PlanetScript::VenusIn() {
  showOnlyModel(&PlanetScript::venusInside);
}
void PlanetScript::EarthSurface() {
  showOnlyModel(&PlanetScript::earthround);
}
void PlanetScript::EarthIn() {
  showOnlyModel(&PlanetScript::earthInside);
}
void PlanetScript::MarsSurface() {
  showOnlyModel(&PlanetScript::marsRound);
}
void PlanetScript::MarsIn() {
  showOnlyModel(&PlanetScript::marsInside);
}
void PlanetScript::JupiterSurface() {
  showOnlyModel(&PlanetScript::jupiterRound);
}
void PlanetScript::JupiterIn() {
  showOnlyModel(&PlanetScript::jupiterInside);
}
void PlanetScript::SaturnSurface() {
  showOnlyModel(&PlanetScript::saturnRound);
}
void PlanetScript::SaturnIn() {
  showOnlyModel(&PlanetScript::saturnInside);
}
void PlanetScript::UranusSurface() {
  showOnlyModel(&PlanetScript::uranusRound);
}
void PlanetScript::UranusIn() {
  showOnlyModel(&PlanetScript::uranusInside);
}
void PlanetScript::NeptuneSurface() {
  showOnlyModel(&PlanetScript::neptuneRound);
}
void PlanetScript::NeptuneIn() {
  showOnlyModel(&PlanetScript::neptuneInside);
}
void PlanetScript::PanetxSurface() {
  showOnlyModel(&PlanetScript::planetXRound);
}
void PlanetScript::PlanetxIn() {
  showOnlyModel(&PlanetScript::planetXInside);
}

}  // namespace orrery
