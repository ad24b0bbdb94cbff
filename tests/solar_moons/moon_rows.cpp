#include "solar_moons/moon_rows.hpp"

#include <algorithm>
#include <map>

namespace solar_moons {

const std::vector<std::string> kMoonSlots = {
    "moonPanel",
    "moonAll",
    "moonThreeDbutton",
    "moonPicButton",
    "moonThreePicBack",
    "moonpicPanel",
    "moonNames",
    "enceladusMainPanel",
    "enceladusInDepthPanel",
    "enceladusFactsPanel",
    "enceladusFlyByPanel",
    "enceladusDecadePanel",
    "europaMainPanel",
    "europaInDepthPanel",
    "europaFactsPanel",
    "europaFaqPanel",
    "europa10ThingsPanel",
    "moonMainPanel",
    "moonInDepthPanel",
    "moonFactsPanel",
    "moonFaqPanel",
    "moonMisConceptPanel",
    "moon10ThingsPanel",
    "moonTriviaPanel",
    "titanMainPanel",
    "titanInDepthPanel",
    "titanOverViewPanel",
    "titanFactsPanel",
    "earthMoons",
    "marsMoons",
    "jupiterMoons",
    "saturnMoons",
    "uranusMoons",
    "neptuneMoons",
    "plutoMoons",
    "haumeaMoons",
    "erisMoons",
    "earthMoonObjects",
    "marsDemios",
    "marsPhobos",
    "jupiterCallisto",
    "jupiterEuropa",
    "jupiterGenemode",
    "jupiterIo",
    "saturnDoni",
    "saturnEncldus",
    "saturnEpimths",
    "saturnheln",
    "saturnHypron",
    "saturnIpets",
    "saturnJans",
    "saturnMims",
    "saturnPandra",
    "saturnphobe",
    "saturnPromets",
    "saturnRea",
    "saturntetes",
    "saturnTitan",
    "uranusAriel",
    "urnausMiranda",
    "uranusOberon",
    "urnausTitn",
    "uranusUmbriel",
    "neptuneProteos",
    "neptuneTriton",
    "plutoMoonn",
    "haumiaika",
    "haumiaNamka",
    "erisMoonn",
    "earthCrossed",
    "jupiterCrossed",
    "saturnCrossed",
    "marsCrossed",
    "apearButtons",
    "moonCrosVanished",
    "sceneChangerPanel",
    "sceneChangButn",
};

namespace {

using Slots = std::vector<std::string>;

struct Family {
  std::string group;
  Slots moons;
  Slots keptByMoonOps;  // the family groups its moon operations leave as they were
};

const std::map<std::string, Family> kFamilies = {
    {"Earth", {"earthMoons", {"earthMoonObjects"}, {"earthMoons"}}},
    {"Mars",
     {"marsMoons", {"marsDemios", "marsPhobos"}, {"marsMoons", "haumeaMoons", "erisMoons"}}},
    {"Jupiter",
     {"jupiterMoons",
      {"jupiterCallisto", "jupiterEuropa", "jupiterGenemode", "jupiterIo"},
      {"jupiterMoons", "haumeaMoons"}}},
    {"Saturn",
     {"saturnMoons",
      {"saturnDoni", "saturnEncldus", "saturnEpimths", "saturnheln", "saturnHypron", "saturnIpets",
       "saturnJans", "saturnMims", "saturnPandra"},
      {"saturnMoons", "haumeaMoons"}}},
    {"Uranus",
     {"uranusMoons",
      {"uranusAriel", "urnausMiranda", "uranusOberon", "urnausTitn", "uranusUmbriel"},
      {"uranusMoons", "haumeaMoons", "erisMoons"}}},
    {"Neptune",
     {"neptuneMoons", {"neptuneProteos", "neptuneTriton"}, {"neptuneMoons", "haumeaMoons"}}},
    {"Pluto", {"plutoMoons", {"plutoMoonn"}, {"plutoMoons", "haumeaMoons"}}},
    {"Haumea", {"haumeaMoons", {"haumiaika", "haumiaNamka"}, {"haumeaMoons"}}},
    {"Eris", {"erisMoons", {"erisMoonn"}, {"haumeaMoons", "erisMoons"}}},
};

struct Featured {
  Slots panels;
  std::string group;
  std::string cross;
};

const std::map<std::string, Featured> kFeatured = {
    {"Enceladus",
     {{"enceladusInDepthPanel", "enceladusFactsPanel", "enceladusFlyByPanel",
       "enceladusDecadePanel"},
      "saturnMoons",
      "saturnCrossed"}},
    {"Europa",
     {{"europaInDepthPanel", "europaFactsPanel", "europaFaqPanel", "europa10ThingsPanel"},
      "jupiterMoons",
      "jupiterCrossed"}},
    {"Moon",
     {{"moonInDepthPanel", "moonFactsPanel", "moonFaqPanel", "moonMisConceptPanel",
       "moon10ThingsPanel", "moonTriviaPanel"},
      "earthMoons",
      "earthCrossed"}},
    {"Titan",
     {{"titanInDepthPanel", "titanOverViewPanel", "titanFactsPanel"},
      "uranusMoons",
      "marsCrossed"}},
};

bool among(const std::string& s, const Slots& set) {
  return std::find(set.begin(), set.end(), s) != set.end();
}

Slots operator+(Slots a, const Slots& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Slots allGroups() {
  Slots out;
  for (const auto& [name, f] : kFamilies) out.push_back(f.group);
  return out;
}

Slots groupsExcept(const Slots& kept) {
  Slots out;
  for (const auto& g : allGroups()) {
    if (!among(g, kept)) out.push_back(g);
  }
  return out;
}

Slots allMoons() {
  Slots out;
  for (const auto& [name, f] : kFamilies) out = out + f.moons;
  return out;
}

Slots moonsExcept(const Slots& kept) {
  Slots out;
  for (const auto& m : allMoons()) {
    if (!among(m, kept)) out.push_back(m);
  }
  return out;
}

Slots moonsOutside(const std::string& family) {
  return moonsExcept(kFamilies.at(family).moons);
}

Slots allReadingPanels() {
  Slots out;
  for (const auto& [name, f] : kFeatured) out = out + f.panels;
  return out;
}

MoonRow familyOp(const std::string& op, const std::string& family, bool showsMoonPanel, bool ad) {
  const Family& f = kFamilies.at(family);
  MoonRow r{op, {f.group}, Slots{"moonCrosVanished", "sceneChangButn", "moonAll"}, ad};
  if (showsMoonPanel) r.shows.push_back("moonPanel");
  r.hides = r.hides + groupsExcept({f.group}) + moonsOutside(family);
  return r;
}

MoonRow readingOp(const std::string& op, const std::string& featured, const std::string& panel,
                  bool ad) {
  const Featured& f = kFeatured.at(featured);
  MoonRow r{op, {panel}, {f.group, f.cross, "moonAll"}, ad};
  for (const auto& p : f.panels) {
    if (p != panel) r.hides.push_back(p);
  }
  return r;
}

MoonRow moonOp(const std::string& op, const std::string& family, const std::string& moon,
               bool ad = false, const Slots& further = {}) {
  return {op,
          {moon},
          moonsExcept({moon}) + groupsExcept(kFamilies.at(family).keptByMoonOps) + further,
          ad};
}

}  // namespace

const std::vector<MoonRow>& navigationRows() {
  static const std::vector<MoonRow> rows = [] {
    std::vector<MoonRow> r = {
        {"ThreedFuncion",
         {"moonAll", "moonNames", "moonThreePicBack"},
         Slots{"sceneChangButn", "moonPanel", "moonThreeDbutton", "moonPicButton"} + allGroups() +
             allMoons() + allReadingPanels(),
         false},
        {"PicFunction",
         {"moonpicPanel", "moonThreePicBack"},
         Slots{"moonAll", "moonNames", "moonPanel", "moonThreeDbutton", "moonPicButton",
               "sceneChangButn"} +
             allGroups() + allMoons() + allReadingPanels(),
         false},
        {"BackPicThree",
         {"moonPanel", "moonThreeDbutton", "moonPicButton", "sceneChangButn"},
         {"moonpicPanel", "moonAll", "moonNames", "moonThreePicBack"},
         true},
        {"ApearMainButn", {"moonPanel"}, {"moonNames", "sceneChangerPanel"}, false},
        {"PlanetsceneChangeCros",
         {"moonPanel", "moonThreeDbutton", "moonPicButton"},
         {"sceneChangerPanel"},
         false},
        {"Cross",
         {"sceneChangerPanel"},
         {"moonThreeDbutton", "moonPicButton", "enceladusMainPanel", "europaMainPanel",
          "moonMainPanel", "titanMainPanel", "earthMoonObjects", "earthMoons", "moonPanel"},
         true},
        {"CrossingMoonPanels",
         {"earthCrossed", "jupiterCrossed", "saturnCrossed", "marsCrossed", "sceneChangButn",
          "moonCrosVanished"},
         Slots{"moonAll"} + allReadingPanels(),
         false},
        {"CrosingMoonsPanels",
         {"sceneChangButn", "moonCrosVanished"},
         Slots{"moonAll"} + allGroups() + moonsExcept({"urnausMiranda"}),
         false},
        familyOp("Moon", "Earth", true, true),
        familyOp("MarsMons", "Mars", false, true),
        familyOp("Europa", "Jupiter", true, true),
        familyOp("Enceladus", "Saturn", true, true),
        familyOp("Titan", "Uranus", true, true),
        {"NeptuneMoonse",
         {"neptuneMoons"},
         Slots{"moonCrosVanished", "sceneChangButn", "moonAll"} + groupsExcept({"neptuneMoons"}) +
             moonsExcept({"neptuneTriton", "uranusUmbriel"}),
         true},
        familyOp("PlutoMoone", "Pluto", false, true),
        familyOp("HaumeaMoone", "Haumea", false, false),
        familyOp("erisMoone", "Eris", false, false),
    };
    for (auto& row : r) {
      if (row.op == "Titan") row.hides.push_back("enceladusMainPanel");
    }
    return r;
  }();
  return rows;
}

const std::vector<MoonRow>& singleShowRows() {
  static const std::vector<MoonRow> rows = {
      readingOp("EnceladusInDepth", "Enceladus", "enceladusInDepthPanel", false),
      readingOp("EnceladusFacts", "Enceladus", "enceladusFactsPanel", true),
      readingOp("EnceladusFlyBy", "Enceladus", "enceladusFlyByPanel", false),
      readingOp("EnceladusDecades", "Enceladus", "enceladusDecadePanel", false),
      readingOp("EuropaInDepth", "Europa", "europaInDepthPanel", false),
      readingOp("EuropaFacts", "Europa", "europaFactsPanel", false),
      readingOp("EuropaFaqs", "Europa", "europaFaqPanel", false),
      readingOp("EuropaTenThings", "Europa", "europa10ThingsPanel", false),
      readingOp("MoonInDepth", "Moon", "moonInDepthPanel", true),
      readingOp("MoonFacts", "Moon", "moonFactsPanel", false),
      readingOp("MoonFaqs", "Moon", "moonFaqPanel", true),
      readingOp("MoonMisConcept", "Moon", "moonMisConceptPanel", false),
      readingOp("MoonTenThings", "Moon", "moon10ThingsPanel", false),
      readingOp("MoonTrivia", "Moon", "moonTriviaPanel", false),
      readingOp("TitanOverView", "Titan", "titanOverViewPanel", false),
      readingOp("TitanInDepth", "Titan", "titanInDepthPanel", false),
      readingOp("TitanFacts", "Titan", "titanFactsPanel", false),

      moonOp("ChandaMoon", "Earth", "earthMoonObjects", false, {"sceneChangButn"}),
      moonOp("MarsDeimios", "Mars", "marsDemios"),
      moonOp("MarsPhobosMoon", "Mars", "marsPhobos"),
      moonOp("jupiterCalsto", "Jupiter", "jupiterCallisto"),
      moonOp("jupterEurpa", "Jupiter", "jupiterEuropa"),
      moonOp("jupterGenmod", "Jupiter", "jupiterGenemode"),
      moonOp("juptrIo", "Jupiter", "jupiterIo"),
      moonOp("SatrnDionee", "Saturn", "saturnDoni", true),
      moonOp("SatrnEnclds", "Saturn", "saturnEncldus", true),
      moonOp("SatrnEphimtus", "Saturn", "saturnEpimths", true),
      moonOp("SatrnHln", "Saturn", "saturnheln"),
      moonOp("SatrnHyperione", "Saturn", "saturnHypron"),
      {"SatrnIpetus",
       {"saturnIpets"},
       moonsExcept({"saturnIpets", "haumiaNamka"}) + groupsExcept({"saturnMoons", "haumeaMoons"}),
       false},
      moonOp("SatrnJanuse", "Saturn", "saturnJans"),
      moonOp("SatrnMimase", "Saturn", "saturnMims"),
      moonOp("SatrnPandre", "Saturn", "saturnPandra"),
      moonOp("UrnsAreale", "Uranus", "uranusAriel", true),
      moonOp("UrnsMirandae", "Uranus", "urnausMiranda"),
      moonOp("UrnsOberone", "Uranus", "uranusOberon"),
      moonOp("urnsTitaniae", "Uranus", "urnausTitn"),
      moonOp("UrnsUmbriale", "Uranus", "uranusUmbriel"),
      moonOp("NeptuneProteuse", "Neptune", "neptuneProteos", false, {"moonAll"}),
      moonOp("NeptuneTritone", "Neptune", "neptuneTriton", false, {"moonAll"}),
      moonOp("PlutoCharoone", "Pluto", "plutoMoonn", false, {"moonAll"}),
      moonOp("HaumeaIakae", "Haumea", "haumiaika"),
      {"HaumeaNamekae",
       {"haumiaNamka"},
       moonsExcept({"haumiaNamka", "saturnIpets"}) + groupsExcept({"haumeaMoons"}),
       false},
      moonOp("erisDysnomiae", "Eris", "erisMoonn", true),
  };
  return rows;
}

}  // namespace solar_moons
