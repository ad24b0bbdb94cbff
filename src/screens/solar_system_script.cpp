#include "screens/solar_system_script.hpp"

#include <array>

#include "shell/navigation.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<SolarSystemScript>();

using engine::hide;
using engine::show;
using Member = engine::Slot<engine::Object> SolarSystemScript::*;
using S = SolarSystemScript;

// The nine reading panels in the order the reading operations and `cross` close them.
constexpr std::array<Member, 9> kReadingPanels = {
    &S::doYouKnowPanel, &S::planetPanel, &S::inDepthPanel, &S::tenThingsPanel, &S::byNumberPanel,
    &S::asteroidPanel,  &S::moonPanel,   &S::cometPanel,   &S::starPanel,
};

// The same nine in the order the two views close them, which differs from the one above.
constexpr std::array<Member, 9> kReadingPanelsAsViewsCloseThem = {
    &S::doYouKnowPanel, &S::byNumberPanel, &S::inDepthPanel, &S::planetPanel, &S::tenThingsPanel,
    &S::asteroidPanel,  &S::cometPanel,    &S::moonPanel,    &S::starPanel,
};

template <std::size_t N>
void hideEach(const S& screen, const std::array<Member, N>& group, Member except = nullptr) {
  for (Member m : group) {
    if (m != except) hide(screen.*m);
  }
}
}  // namespace

void SolarSystemScript::update() {
  backKeyRule(*this);
}

void SolarSystemScript::SceneChangerButton() {
  returnToMenu(*this);
}

void SolarSystemScript::cross() {
  hideEach(*this, kReadingPanels);
  show(crossButton);
  hide(SolarSystemModel);
  show(sceneChangeBtn);
  adTrigger(*this);
}

// Reached only through the scene content (a control, or the end of an animation).
void SolarSystemScript::CrossInvk() {
  hide({&namedSceneObjects, &mainSolarPanel});
  show(mainSolarPanel1);
}

void SolarSystemScript::MainCross() {
  hide(mainSolarPanel);
  show({&mainSolarPanel1, &sceneChangerPanel});
  hide({&pictures, &threedView});
}

// The main panel takes the place of its folded form, which would otherwise lie over it.
void SolarSystemScript::SceneChangeCross() {
  show(mainSolarPanel);
  hide(sceneChangerPanel);
  show({&pictures, &threedView});
  hide(mainSolarPanel1);
}

// The main screen comes back whole: MainCross took its view controls away.
void SolarSystemScript::ToMainSolarPanel() {
  show(mainSolarPanel);
  hide({&mainSolarPanel1, &namedSceneObjects, &sceneChangerPanel});
  show(sceneChangeBtn);
  show({&pictures, &threedView});
}

void SolarSystemScript::ExplorePlanets() {
  navigate(*this, "PlanetsFull");
}
void SolarSystemScript::ExploreAsteroids() {
  navigate(*this, "smallBodiesF");
}
void SolarSystemScript::ExploreMoons() {
  navigate(*this, "MoonsAll");
}
void SolarSystemScript::ExploreStar() {
  navigate(*this, "StarScene");
}

// The folded main panel goes too: its "show" bar would bring the main panel over the view.
void SolarSystemScript::ThreeDView() {
  show({&SolarSystemModel, &namedSceneObjects});
  hide({&mainSolarPanel, &pictures, &threedView});
  show(picThreeDBack);
  hideEach(*this, kReadingPanelsAsViewsCloseThem);
  hide({&sceneChangeBtn, &mainSolarPanel1});
}

void SolarSystemScript::PictureView() {
  hide(pictures);
  show(picturesPanel);
  hide({&SolarSystemModel, &namedSceneObjects, &mainSolarPanel, &threedView});
  show(picThreeDBack);
  hideEach(*this, kReadingPanelsAsViewsCloseThem);
  hide({&sceneChangeBtn, &mainSolarPanel1});
}

// Leaves either view: the model and the picture panel both go, whichever was open.
void SolarSystemScript::PicThreeBack() {
  show({&pictures, &threedView});
  hide(picThreeDBack);
  show(mainSolarPanel);
  hide({&SolarSystemModel, &namedSceneObjects, &picturesPanel});
  show(sceneChangeBtn);
  adTrigger(*this);
}

void SolarSystemScript::openReadingPanel(Member panel) {
  show(this->*panel);
  hideEach(*this, kReadingPanels, panel);
  hide({&sceneChangeBtn, &crossButton, &SolarSystemModel});
}

void SolarSystemScript::DoYouKnow() {
  openReadingPanel(&S::doYouKnowPanel);
}
void SolarSystemScript::ToPlanetPanel() {
  openReadingPanel(&S::planetPanel);
}
void SolarSystemScript::ToInDepthPlanet() {
  openReadingPanel(&S::inDepthPanel);
}
void SolarSystemScript::To10ThingsPanel() {
  openReadingPanel(&S::tenThingsPanel);
}
void SolarSystemScript::TobyNumberPanel() {
  openReadingPanel(&S::byNumberPanel);
}

void SolarSystemScript::ToAsteroidPanel() {
  openReadingPanel(&S::asteroidPanel);
  adTrigger(*this);
}

void SolarSystemScript::ToMoonPanel() {
  openReadingPanel(&S::moonPanel);
  adTrigger(*this);
}

void SolarSystemScript::ToCometPanel() {
  openReadingPanel(&S::cometPanel);
  adTrigger(*this);
}

void SolarSystemScript::ToStar() {
  openReadingPanel(&S::starPanel);
}

}  // namespace orrery
