#include "screens/regions_script.hpp"

#include <array>
#include <span>

#include "shell/navigation.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<RegionsScript>();

using R = RegionsScript;
using Member = R::Panel R::*;

// The three main panels of the regions and their ten reading panels, in declared order.
constexpr std::array<Member, 13> kRegionPanels{
    &R::beyondMainPanel,    &R::beyondInDepthPanel, &R::beyond10ThingPanel, &R::beyondTriviaPanel,
    &R::beyondFactsPanel,   &R::kuiperMainPanel,    &R::kuiperInDepthPanel, &R::kuiperOverViewPanel,
    &R::kuiper10ThingPanel, &R::OortMainPanel,      &R::OortOverViewPanel,  &R::OortInDepthPanel,
    &R::Oort10ThingPanel,
};

// One region: its reading panels, in the order the screen hides them (not the declared
// order), and its close control.
struct Region {
  std::span<const Member> reading;
  Member cross;
};

constexpr std::array<Member, 4> kBeyondReading{
    &R::beyondInDepthPanel,
    &R::beyondFactsPanel,
    &R::beyond10ThingPanel,
    &R::beyondTriviaPanel,
};
constexpr std::array<Member, 3> kKuiperReading{
    &R::kuiperInDepthPanel,
    &R::kuiperOverViewPanel,
    &R::kuiper10ThingPanel,
};
constexpr std::array<Member, 3> kOortReading{
    &R::OortInDepthPanel,
    &R::OortOverViewPanel,
    &R::Oort10ThingPanel,
};

constexpr Region kBeyond{kBeyondReading, &R::beyondCross};
constexpr Region kKuiper{kKuiperReading, &R::kuiperCross};
constexpr Region kOort{kOortReading, &R::oortCross};

void hideEach(R& r, std::span<const Member> panels) {
  for (Member m : panels) engine::hide(r.*m);
}

// A reading panel opens over its region's panel, alone among that region's reading panels.
void openReading(R& r, const Region& region, Member panel) {
  engine::show(r.*panel);
  for (Member m : region.reading) {
    if (m != panel) engine::hide(r.*m);
  }
  engine::hide({&(r.*region.cross), &r.sceneChangeBtn});
}
}  // namespace

void RegionsScript::update() {
  backKeyRule(*this);
}

// ---- the screen ----

void RegionsScript::SceneChangerButton() {
  returnToMenu(*this);
}

void RegionsScript::Cross() {
  engine::hide({&OortMainPanel, &kuiperMainPanel, &beyondMainPanel});
  engine::show(regionPanel);
  engine::hide({&objectNames, &regionSolarSystem, &belt, &sceneChangerPanel});
  adTrigger(*this);
}

void RegionsScript::CrossingRegionsPanels() {
  engine::show(sceneChangeBtn);
  hideEach(*this, kBeyondReading);
  hideEach(*this, kKuiperReading);
  hideEach(*this, kOortReading);
  engine::show({&kuiperCross, &oortCross, &beyondCross});
  adTrigger(*this);
}

void RegionsScript::MainCrossbtn() {
  engine::show(sceneChangerPanel);
  engine::hide({&regionthreedView, &regionPicView, &regionPanel, &regionSolarSystem, &objectNames});
  // A region panel left open would sit under the main panel that closing the changer brings.
  engine::hide({&OortMainPanel, &kuiperMainPanel, &beyondMainPanel});
}

void RegionsScript::regionCrosBtn() {
  engine::show(regionPanel);
  engine::hide(sceneChangerPanel);
  engine::show({&regionthreedView, &regionPicView});
}

// The main screen comes back whole: MainCrossbtn took its view controls away.
void RegionsScript::ApearClicked() {
  engine::show(regionPanel);
  engine::hide({&objectNames, &sceneChangerPanel});
  engine::show({&sceneChangeBtn, &regionthreedView, &regionPicView});
}

// ---- the views ----

void RegionsScript::Region3DView() {
  engine::show({&regionSolarSystem, &objectNames, &regionThreePicBack});
  engine::hide({&regionPicView, &regionthreedView, &sceneChangeBtn, &regionPanel});
  hideEach(*this, kRegionPanels);
}

// Shows the main panel on the way and hides it again, so it ends hidden.
void RegionsScript::REgionPics() {
  engine::show(regionThreePicBack);
  engine::hide({&regionPicView, &regionthreedView, &regionSolarSystem});
  engine::show(regionPanel);
  engine::hide(objectNames);
  engine::show(regionPicPanel);
  engine::hide({&sceneChangeBtn, &regionPanel});
  hideEach(*this, kRegionPanels);
}

void RegionsScript::RegionisBack() {
  engine::hide(regionThreePicBack);
  engine::show({&regionPicView, &regionthreedView});
  engine::hide(regionSolarSystem);
  engine::show(regionPanel);
  engine::hide({&objectNames, &regionPicPanel});
  engine::show(sceneChangeBtn);
  adTrigger(*this);
}

// ---- beyond the solar system ----

void RegionsScript::BeyondSS() {
  engine::show(beyondMainPanel);
  engine::hide({&regionPanel, &belt, &regionSolarSystem, &objectNames});
}
void RegionsScript::BeyondInDepth() {
  openReading(*this, kBeyond, &R::beyondInDepthPanel);
}
void RegionsScript::BeyondFact() {
  openReading(*this, kBeyond, &R::beyondFactsPanel);
  adTrigger(*this);
}
void RegionsScript::BeyondTenThing() {
  openReading(*this, kBeyond, &R::beyond10ThingPanel);
}
void RegionsScript::BeyondTrivia() {
  openReading(*this, kBeyond, &R::beyondTriviaPanel);
  adTrigger(*this);
}

// ---- the Kuiper belt ----

void RegionsScript::KuiperBelt() {
  engine::show(kuiperMainPanel);
  engine::hide({&regionPanel, &belt});
}
void RegionsScript::KuiperInDepth() {
  openReading(*this, kKuiper, &R::kuiperInDepthPanel);
}
void RegionsScript::KuiperOverView() {
  openReading(*this, kKuiper, &R::kuiperOverViewPanel);
  adTrigger(*this);
}
void RegionsScript::KuiperTenThing() {
  openReading(*this, kKuiper, &R::kuiper10ThingPanel);
}

// ---- the Oort cloud ----

void RegionsScript::OortCloud() {
  engine::show(OortMainPanel);
  engine::hide({&regionPanel, &regionSolarSystem});
  adTrigger(*this);
}
void RegionsScript::OortInDepth() {
  openReading(*this, kOort, &R::OortInDepthPanel);
}
void RegionsScript::OortOverView() {
  openReading(*this, kOort, &R::OortOverViewPanel);
  adTrigger(*this);
}
void RegionsScript::OortTenThing() {
  openReading(*this, kOort, &R::Oort10ThingPanel);
}

}  // namespace orrery
