// The moons screen's families, moon objects and reading panels, written once as data, and the
// rules over them that the operations share. Where an operation departs from a rule, it says so
// itself, next to the call.

#include <array>
#include <cstdint>
#include <stdexcept>

#include "screens/moon_script.hpp"

namespace orrery {

namespace {
using engine::hide;
using engine::show;
using M = MoonScript;
using Member = M::Member;
using Family = M::Family;

constexpr std::size_t index(Family f) {
  return static_cast<std::size_t>(f);
}

using FamilySet = std::uint32_t;
constexpr FamilySet bit(std::size_t family) {
  return FamilySet{1} << family;
}
constexpr FamilySet families(std::initializer_list<Family> members) {
  FamilySet set = 0;
  for (Family f : members) set |= bit(index(f));
  return set;
}

struct FamilyInfo {
  Member group;
  // The family groups that a moon operation of this family leaves as they were, its own
  // included; it hides all the others.
  FamilySet keptByMoonOperations;
};

// Indexed by Family, in declaration order.
constexpr std::array<FamilyInfo, 9> kFamilies = {{
    {&M::earthMoons, families({Family::Earth})},
    {&M::marsMoons, families({Family::Mars, Family::Haumea, Family::Eris})},
    {&M::jupiterMoons, families({Family::Jupiter, Family::Haumea})},
    {&M::saturnMoons, families({Family::Saturn, Family::Haumea})},
    {&M::uranusMoons, families({Family::Uranus, Family::Haumea, Family::Eris})},
    {&M::neptuneMoons, families({Family::Neptune, Family::Haumea})},
    {&M::plutoMoons, families({Family::Pluto, Family::Haumea})},
    {&M::haumeaMoons, families({Family::Haumea})},
    {&M::erisMoons, families({Family::Haumea, Family::Eris})},
}};

struct MoonObject {
  Member slot;
  Family family;
};

// One object per moon, in declaration order. The five idle Saturn slots are not moon objects:
// nothing shows or hides them.
constexpr std::array<MoonObject, 27> kMoonObjects = {{
    {&M::earthMoonObjects, Family::Earth}, {&M::marsDemios, Family::Mars},
    {&M::marsPhobos, Family::Mars},        {&M::jupiterCallisto, Family::Jupiter},
    {&M::jupiterEuropa, Family::Jupiter},  {&M::jupiterGenemode, Family::Jupiter},
    {&M::jupiterIo, Family::Jupiter},      {&M::saturnDoni, Family::Saturn},
    {&M::saturnEncldus, Family::Saturn},   {&M::saturnEpimths, Family::Saturn},
    {&M::saturnheln, Family::Saturn},      {&M::saturnHypron, Family::Saturn},
    {&M::saturnIpets, Family::Saturn},     {&M::saturnJans, Family::Saturn},
    {&M::saturnMims, Family::Saturn},      {&M::saturnPandra, Family::Saturn},
    {&M::uranusAriel, Family::Uranus},     {&M::urnausMiranda, Family::Uranus},
    {&M::uranusOberon, Family::Uranus},    {&M::urnausTitn, Family::Uranus},
    {&M::uranusUmbriel, Family::Uranus},   {&M::neptuneProteos, Family::Neptune},
    {&M::neptuneTriton, Family::Neptune},  {&M::plutoMoonn, Family::Pluto},
    {&M::haumiaika, Family::Haumea},       {&M::haumiaNamka, Family::Haumea},
    {&M::erisMoonn, Family::Eris},
}};

enum class Featured { Enceladus, Europa, Moon, Titan };

struct FeaturedMoon {
  Member familyGroup;
  Member closeControl;
};

// Indexed by Featured. A reading panel of a featured moon takes away that moon's family group
// and its close control.
constexpr std::array<FeaturedMoon, 4> kFeatured = {{
    {&M::saturnMoons, &M::saturnCrossed},
    {&M::jupiterMoons, &M::jupiterCrossed},
    {&M::earthMoons, &M::earthCrossed},
    // Titan's panels are opened from the Uranus family group, which the Titan operation shows;
    // its close control is the one in marsCrossed.
    {&M::uranusMoons, &M::marsCrossed},
}};

struct ReadingPanel {
  Member slot;
  Featured moon;
};

// The 17 reading panels, in declaration order.
constexpr std::array<ReadingPanel, 17> kReadingPanels = {{
    {&M::enceladusInDepthPanel, Featured::Enceladus},
    {&M::enceladusFactsPanel, Featured::Enceladus},
    {&M::enceladusFlyByPanel, Featured::Enceladus},
    {&M::enceladusDecadePanel, Featured::Enceladus},
    {&M::europaInDepthPanel, Featured::Europa},
    {&M::europaFactsPanel, Featured::Europa},
    {&M::europaFaqPanel, Featured::Europa},
    {&M::europa10ThingsPanel, Featured::Europa},
    {&M::moonInDepthPanel, Featured::Moon},
    {&M::moonFactsPanel, Featured::Moon},
    {&M::moonFaqPanel, Featured::Moon},
    {&M::moonMisConceptPanel, Featured::Moon},
    {&M::moon10ThingsPanel, Featured::Moon},
    {&M::moonTriviaPanel, Featured::Moon},
    {&M::titanInDepthPanel, Featured::Titan},
    {&M::titanOverViewPanel, Featured::Titan},
    {&M::titanFactsPanel, Featured::Titan},
}};

const MoonObject& moonObject(Member slot) {
  for (const MoonObject& m : kMoonObjects) {
    if (m.slot == slot) return m;
  }
  throw std::logic_error("not a moon object of the moons screen");
}

const ReadingPanel& readingPanel(Member slot) {
  for (const ReadingPanel& p : kReadingPanels) {
    if (p.slot == slot) return p;
  }
  throw std::logic_error("not a reading panel of the moons screen");
}

bool among(Member slot, std::initializer_list<Member> slots) {
  for (Member s : slots) {
    if (s == slot) return true;
  }
  return false;
}
}  // namespace

void MoonScript::hideAllFamilyGroups() const {
  for (const FamilyInfo& f : kFamilies) hide(this->*f.group);
}

void MoonScript::hideOtherFamilyGroups(Family own) const {
  for (std::size_t i = 0; i < kFamilies.size(); ++i) {
    if (i != index(own)) hide(this->*kFamilies[i].group);
  }
}

void MoonScript::hideFamilyGroupsNotKeptBy(Family family) const {
  const FamilySet kept = kFamilies[index(family)].keptByMoonOperations;
  for (std::size_t i = 0; i < kFamilies.size(); ++i) {
    if ((kept & bit(i)) == 0) hide(this->*kFamilies[i].group);
  }
}

void MoonScript::hideAllMoonObjects() const {
  for (const MoonObject& m : kMoonObjects) hide(this->*m.slot);
}

void MoonScript::hideMoonObjectsOutside(Family family) const {
  for (const MoonObject& m : kMoonObjects) {
    if (m.family != family) hide(this->*m.slot);
  }
}

void MoonScript::hideMoonObjectsExcept(std::initializer_list<Member> kept) const {
  for (const MoonObject& m : kMoonObjects) {
    if (!among(m.slot, kept)) hide(this->*m.slot);
  }
}

void MoonScript::hideAllReadingPanels() const {
  for (const ReadingPanel& p : kReadingPanels) hide(this->*p.slot);
}

void MoonScript::openReadingPanel(Member panel) const {
  const Featured moon = readingPanel(panel).moon;
  const FeaturedMoon& featured = kFeatured[static_cast<std::size_t>(moon)];
  show(this->*panel);
  for (const ReadingPanel& p : kReadingPanels) {
    if (p.moon == moon && p.slot != panel) hide(this->*p.slot);
  }
  hide(this->*featured.familyGroup);
  hide(this->*featured.closeControl);
  hide(moonAll);
}

void MoonScript::showOnlyMoon(Member moon) const {
  const Family family = moonObject(moon).family;
  show(this->*moon);
  hideMoonObjectsExcept({moon});
  hideFamilyGroupsNotKeptBy(family);
}

}  // namespace orrery
