#include "screens/small_bodies_script.hpp"

#include <array>
#include <span>

#include "shell/navigation.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<SmallBodiesScript>();

using S = SmallBodiesScript;
using Member = S::Panel S::*;

// The six main panels of the bodies and their twenty-nine reading panels, in declared order.
constexpr std::array<Member, 35> kBodyPanels{
    &S::cometMainPanel,
    &S::cometInDepthPanel,
    &S::cometBasicPanel,
    &S::cometFaqPanel,
    &S::comet10ThingsPanel,
    &S::cometTriviaPanel,
    &S::asteroidMainPanel,
    &S::asteroidInDepthPanel,
    &S::asteroidFactsPanel,
    &S::asteroidFaqPanel,
    &S::asteroidClasificationPanel,
    &S::asteroidTriviaPanel,
    &S::asteroid10ThingPanel,
    &S::ceresMainPanel,
    &S::ceresInDepthPanel,
    &S::ceresOverviewPanel,
    &S::ceresFactsPanel,
    &S::dwarfMainPanel,
    &S::dwarfInDepthPanel,
    &S::dwarfFactsPanel,
    &S::dwarfFaqPanel,
    &S::dwarfTriviaPanel,
    &S::dwarf10ThingPanel,
    &S::meteorsMainPanel,
    &S::meteorsInDepthPanel,
    &S::meteorsFaqPanel,
    &S::meteors10ThingsPanel,
    &S::plutoMainPanel,
    &S::plutoInDepthPanel,
    &S::plutoFactsPanel,
    &S::plutoFaqPanel,
    &S::pluto10ThingsPanel,
    &S::plutoMooonPanel,
    &S::plutoTriviaPanel,
    &S::plutoBasicFactsPanel,
};

// The twenty-nine reading panels in declared order, the comets' five first.
constexpr std::array<Member, 29> kReadingPanels{
    &S::cometInDepthPanel,    &S::cometBasicPanel,      &S::cometFaqPanel,
    &S::comet10ThingsPanel,   &S::cometTriviaPanel,     &S::asteroidInDepthPanel,
    &S::asteroidFactsPanel,   &S::asteroidFaqPanel,     &S::asteroidClasificationPanel,
    &S::asteroidTriviaPanel,  &S::asteroid10ThingPanel, &S::ceresInDepthPanel,
    &S::ceresOverviewPanel,   &S::ceresFactsPanel,      &S::dwarfInDepthPanel,
    &S::dwarfFactsPanel,      &S::dwarfFaqPanel,        &S::dwarfTriviaPanel,
    &S::dwarf10ThingPanel,    &S::meteorsInDepthPanel,  &S::meteorsFaqPanel,
    &S::meteors10ThingsPanel, &S::plutoInDepthPanel,    &S::plutoFactsPanel,
    &S::plutoFaqPanel,        &S::pluto10ThingsPanel,   &S::plutoMooonPanel,
    &S::plutoTriviaPanel,     &S::plutoBasicFactsPanel,
};
constexpr std::size_t kCometReadingCount = 5;

// The surface views of the one-by-one view, in the order the screen hides them when it
// switches surfaces or closes the main panel.
constexpr std::array<Member, 6> kSurfaces{
    &S::meteorsRound, &S::dwarfRound, &S::plutoRound,
    &S::cometsRound,  &S::ceresRound, &S::asteroidsRound,
};

// One body: its reading panels, in the order its reading operations hide them (not always the
// declared order), and its close control.
struct Body {
  std::span<const Member> reading;
  Member cross;
};

constexpr std::array<Member, 5> kCometReading{
    &S::cometInDepthPanel,  &S::cometBasicPanel,  &S::cometFaqPanel,
    &S::comet10ThingsPanel, &S::cometTriviaPanel,
};
constexpr std::array<Member, 6> kAsteroidReading{
    &S::asteroidInDepthPanel, &S::asteroidClasificationPanel, &S::asteroidFaqPanel,
    &S::asteroidFactsPanel,   &S::asteroidTriviaPanel,        &S::asteroid10ThingPanel,
};
constexpr std::array<Member, 3> kCeresReading{
    &S::ceresInDepthPanel,
    &S::ceresOverviewPanel,
    &S::ceresFactsPanel,
};
constexpr std::array<Member, 5> kDwarfReading{
    &S::dwarfInDepthPanel, &S::dwarfFactsPanel,  &S::dwarfFaqPanel,
    &S::dwarf10ThingPanel, &S::dwarfTriviaPanel,
};
constexpr std::array<Member, 3> kMeteorReading{
    &S::meteorsInDepthPanel,
    &S::meteorsFaqPanel,
    &S::meteors10ThingsPanel,
};
constexpr std::array<Member, 7> kPlutoReading{
    &S::plutoInDepthPanel,  &S::plutoFactsPanel, &S::plutoFaqPanel,        &S::plutoTriviaPanel,
    &S::pluto10ThingsPanel, &S::plutoMooonPanel, &S::plutoBasicFactsPanel,
};

constexpr Body kComets{kCometReading, &S::cometCross};
constexpr Body kAsteroids{kAsteroidReading, &S::asteroidCross};
constexpr Body kCeres{kCeresReading, &S::ceresCross};
constexpr Body kDwarfs{kDwarfReading, &S::dwarfCross};
constexpr Body kMeteors{kMeteorReading, &S::meteorCross};
constexpr Body kPluto{kPlutoReading, &S::plutoCross};

void hideEach(S& s, std::span<const Member> panels) {
  for (Member m : panels) engine::hide(s.*m);
}

// A body's panel takes the place of the main panel and the models.
void openBody(S& s, Member mainPanel) {
  engine::show(s.*mainPanel);
  engine::hide({&s.smallBodiesPanel, &s.smallBodiesObjects});
}

// A reading panel opens over its body's panel, alone among that body's reading panels.
void openReading(S& s, const Body& body, Member panel) {
  engine::show(s.*panel);
  for (Member m : body.reading) {
    if (m != panel) engine::hide(s.*m);
  }
  engine::hide({&s.sceneChangeBtn, &(s.*body.cross), &s.smallBodiesObjects});
}

// One surface view at a time.
void showSurface(S& s, Member view) {
  engine::show(s.*view);
  for (Member m : kSurfaces) {
    if (m != view) engine::hide(s.*m);
  }
}
}  // namespace

void SmallBodiesScript::start() {
  engine::hide({&smallBodiesObjects, &nameSmallBodies});
}

void SmallBodiesScript::update() {
  backKeyRule(*this);
}

// ---- the screen ----

void SmallBodiesScript::SceneChangerButton() {
  returnToMenu(*this);
}

void SmallBodiesScript::Cross() {
  engine::show(smallBodiesPanel);
  engine::hide({&cometMainPanel, &asteroidMainPanel, &ceresMainPanel, &dwarfMainPanel,
                &meteorsMainPanel, &plutoMainPanel, &sceneChangerPanel});
  adTrigger(*this);
}

void SmallBodiesScript::CrossingSmallBodiesPanels() {
  const std::span<const Member> reading{kReadingPanels};
  hideEach(*this, reading.first(kCometReadingCount));
  engine::show(sceneChangeBtn);
  hideEach(*this, reading.subspan(kCometReadingCount));
  engine::show({&cometCross, &ceresCross, &asteroidCross, &meteorCross, &plutoCross, &dwarfCross});
  adTrigger(*this);
}

void SmallBodiesScript::CrosingMainPanel() {
  engine::hide({&smallBodiesPanel, &small3DViewPanel});
  engine::show(sceneChangerPanel);
  engine::hide({&smallTHreeDView, &smallPicView});
  hideEach(*this, kSurfaces);
  // A body panel left open would sit under the main panel that closing the changer brings.
  engine::hide({&cometMainPanel, &asteroidMainPanel, &ceresMainPanel, &dwarfMainPanel,
                &meteorsMainPanel, &plutoMainPanel});
  adTrigger(*this);
}

void SmallBodiesScript::changerBtnCross() {
  engine::hide(sceneChangerPanel);
  engine::show({&smallTHreeDView, &smallPicView, &smallBodiesPanel});
}

// The main screen comes back whole: CrosingMainPanel took its view controls away.
void SmallBodiesScript::ApearBtns() {
  engine::show(smallBodiesPanel);
  engine::hide({&nameSmallBodies, &sceneChangerPanel});
  engine::show({&smallTHreeDView, &smallPicView});
}

// ---- the views ----

void SmallBodiesScript::SmallThreedView() {
  engine::show({&smallBodiesObjects, &nameSmallBodies, &smallBack});
  engine::hide({&smallBodiesPanel, &smallTHreeDView, &smallPicView});
  engine::show(oneByOne);
  engine::hide(sceneChangeBtn);
  hideEach(*this, kBodyPanels);
}

void SmallBodiesScript::SmallPicView() {
  engine::hide({&smallBodiesObjects, &nameSmallBodies});
  engine::show({&smallPicPanel, &smallBack});
  engine::hide({&smallTHreeDView, &smallPicView, &smallBodiesPanel, &sceneChangeBtn});
  hideEach(*this, kBodyPanels);
}

void SmallBodiesScript::ToOnebyOne() {
  engine::show(small3DViewPanel);
  engine::hide({&smallBodiesObjects, &nameSmallBodies});
}

void SmallBodiesScript::SmallBackBtn() {
  engine::hide({&smallBack, &smallBodiesObjects, &nameSmallBodies});
  engine::show({&smallBodiesPanel, &smallTHreeDView, &smallPicView});
  engine::hide({&smallPicPanel, &oneByOne});
  engine::show(sceneChangeBtn);
  engine::hide({&small3DViewPanel, &plutoRound, &ceresRound, &meteorsRound, &dwarfRound,
                &cometsRound, &asteroidsRound});
}

void SmallBodiesScript::CometSurface() {
  showSurface(*this, &S::cometsRound);
}
void SmallBodiesScript::AsteroidSurface() {
  showSurface(*this, &S::asteroidsRound);
}
void SmallBodiesScript::CeresSurface() {
  showSurface(*this, &S::ceresRound);
}
void SmallBodiesScript::DwarfSurface() {
  showSurface(*this, &S::dwarfRound);
}
void SmallBodiesScript::MeteorsSurface() {
  showSurface(*this, &S::meteorsRound);
}
void SmallBodiesScript::PlutoSurface() {
  showSurface(*this, &S::plutoRound);
}

// ---- comets ----

void SmallBodiesScript::Comets() {
  openBody(*this, &S::cometMainPanel);
}
void SmallBodiesScript::CometsInDepth() {
  openReading(*this, kComets, &S::cometInDepthPanel);
}
void SmallBodiesScript::CometsFacts() {
  openReading(*this, kComets, &S::cometBasicPanel);
}
void SmallBodiesScript::CometsFaqs() {
  openReading(*this, kComets, &S::cometFaqPanel);
}
void SmallBodiesScript::CometsTenThings() {
  openReading(*this, kComets, &S::comet10ThingsPanel);
  adTrigger(*this);
}
void SmallBodiesScript::CometsTrivia() {
  openReading(*this, kComets, &S::cometTriviaPanel);
}

// ---- asteroids ----

void SmallBodiesScript::Asteroids() {
  openBody(*this, &S::asteroidMainPanel);
  adTrigger(*this);
}
void SmallBodiesScript::AsteroidsInDepth() {
  openReading(*this, kAsteroids, &S::asteroidInDepthPanel);
}
void SmallBodiesScript::AsteroidsClasification() {
  openReading(*this, kAsteroids, &S::asteroidClasificationPanel);
  adTrigger(*this);
}
void SmallBodiesScript::AsteroidFaqs() {
  openReading(*this, kAsteroids, &S::asteroidFaqPanel);
}
void SmallBodiesScript::AsteroidsFacts() {
  openReading(*this, kAsteroids, &S::asteroidFactsPanel);
}
void SmallBodiesScript::AsteroidsTrivia() {
  openReading(*this, kAsteroids, &S::asteroidTriviaPanel);
}
void SmallBodiesScript::AsteroidsTenThings() {
  openReading(*this, kAsteroids, &S::asteroid10ThingPanel);
}

// ---- Ceres ----

void SmallBodiesScript::Ceres() {
  openBody(*this, &S::ceresMainPanel);
  adTrigger(*this);
}
void SmallBodiesScript::CeresInDepth() {
  openReading(*this, kCeres, &S::ceresInDepthPanel);
}
void SmallBodiesScript::CeresOverView() {
  openReading(*this, kCeres, &S::ceresOverviewPanel);
}
void SmallBodiesScript::CeresFacts() {
  openReading(*this, kCeres, &S::ceresFactsPanel);
}

// ---- dwarf planets ----

void SmallBodiesScript::Dwarfs() {
  openBody(*this, &S::dwarfMainPanel);
}
void SmallBodiesScript::DwarfsInDepth() {
  openReading(*this, kDwarfs, &S::dwarfInDepthPanel);
}
void SmallBodiesScript::DwarfsFacts() {
  openReading(*this, kDwarfs, &S::dwarfFactsPanel);
}
void SmallBodiesScript::DwarfsFaqs() {
  openReading(*this, kDwarfs, &S::dwarfFaqPanel);
  adTrigger(*this);
}
void SmallBodiesScript::DwarfsTenThings() {
  openReading(*this, kDwarfs, &S::dwarf10ThingPanel);
}
void SmallBodiesScript::DwarfsTrivia() {
  openReading(*this, kDwarfs, &S::dwarfTriviaPanel);
  adTrigger(*this);
}

// ---- meteors ----

void SmallBodiesScript::Meteors() {
  openBody(*this, &S::meteorsMainPanel);
}
void SmallBodiesScript::MeteorsInDepth() {
  openReading(*this, kMeteors, &S::meteorsInDepthPanel);
}
void SmallBodiesScript::MeteorsFaqs() {
  openReading(*this, kMeteors, &S::meteorsFaqPanel);
}
void SmallBodiesScript::MeteorsTenThings() {
  openReading(*this, kMeteors, &S::meteors10ThingsPanel);
  adTrigger(*this);
}

// ---- Pluto ----

void SmallBodiesScript::Pluto() {
  openBody(*this, &S::plutoMainPanel);
}
void SmallBodiesScript::PlutoInDepth() {
  openReading(*this, kPluto, &S::plutoInDepthPanel);
}
void SmallBodiesScript::PlutoFacts() {
  openReading(*this, kPluto, &S::plutoFactsPanel);
  adTrigger(*this);
}
void SmallBodiesScript::PlutoFaqs() {
  openReading(*this, kPluto, &S::plutoFaqPanel);
  adTrigger(*this);
}
void SmallBodiesScript::PlutoTrivia() {
  openReading(*this, kPluto, &S::plutoTriviaPanel);
}
void SmallBodiesScript::PlutoTenThings() {
  openReading(*this, kPluto, &S::pluto10ThingsPanel);
}
void SmallBodiesScript::PlutoMoons() {
  openReading(*this, kPluto, &S::plutoMooonPanel);
  adTrigger(*this);
}
void SmallBodiesScript::PlutoBasicFacts() {
  openReading(*this, kPluto, &S::plutoBasicFactsPanel);
}

}  // namespace orrery
