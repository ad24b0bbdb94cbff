#include "planet_slots.hpp"

namespace planets_test {

const std::vector<std::string> kPlanetScriptSlots = {
    "planetPanel",
    "planetModel",
    "lightEnabled",
    "pictureview",
    "threeDView",
    "picThreDBack",
    "onebyone",
    "picturePanel",
    "ThreedPanel",
    "mercuryPanel",
    "murcuryInDepthPanel",
    "murcuryFactPanel",
    "mercuryFaqPanel",
    "mercury10ThingPanel",
    "mercuryTriviaPanel",
    "mercuryMoonPanel",
    "earthPanel",
    "earthInDepthPanel",
    "earthFactsPanel",
    "earthFaqPanel",
    "earth10ThingsPanel",
    "earthMoonPanel",
    "earthTriviaPanel",
    "venusPanel",
    "venusInDepthPanel",
    "venusFactsPanel",
    "venusTenThingPanel",
    "venusTriviaPanel",
    "venusMoonPanel",
    "marsPanel",
    "marsInDepthPanel",
    "marsFactsPanel",
    "marsFaqPanel",
    "marsTenThingPanel",
    "marsMoonsPanel",
    "jupiterPanel",
    "jupiterInDepthPanel",
    "jupiterFactsPanel",
    "jupiterTenThingPanel",
    "jupiterMoonPanel",
    "saturnPanel",
    "saturnInDepthPanel",
    "saturnFactsPanel",
    "saturnTenThingsPanel",
    "saturnRingsPanel",
    "saturnMoonsPanel",
    "UranusPanel",
    "UranusInDepthPanel",
    "UranusFactsPanel",
    "uranusTenThingPanel",
    "UranusRingPanel",
    "UranusMoonPanel",
    "neptunePanel",
    "neptuneInDepthPanel",
    "neptuneFactsPanel",
    "neptuneFaqPanel",
    "neptuneTenThingsPanel",
    "neptuneMoonPanel",
    "neptuneTriviaPanel",
    "planetXPanel",
    "planetxInDepthPanel",
    "planetxOverViewPanel",
    "planetXWhatNextPanel",
    "mercuryRound",
    "earthround",
    "venusRound",
    "marsRound",
    "jupiterRound",
    "saturnRound",
    "uranusRound",
    "neptuneRound",
    "planetXRound",
    "mercuryInside",
    "venusInside",
    "earthInside",
    "marsInside",
    "jupiterInside",
    "saturnInside",
    "uranusInside",
    "neptuneInside",
    "planetXInside",
    "crossVanished",
    "earthcorss",
    "venusCross",
    "marsCross",
    "jupiterCross",
    "saturnCross",
    "uranusCross",
    "planetxCross",
    "neptuneCross",
    "planetsNamed",
    "sceneChangerPanel",
    "sceneChangeBtn",
};

const std::vector<std::string> kPlanetInsideSlots = {
    "planetPanel",         "planetModel",          "lightEnabled",
    "mercuryPanel",        "murcuryInDepthPanel",  "murcuryFactPanel",
    "mercuryFaqPanel",     "mercury10ThingPanel",  "mercuryTriviaPanel",
    "mercuryMoonPanel",    "earthPanel",           "earthInDepthPanel",
    "earthFactsPanel",     "earthFaqPanel",        "earth10ThingsPanel",
    "earthMoonPanel",      "earthTriviaPanel",     "venusPanel",
    "venusInDepthPanel",   "venusFactsPanel",      "venusTenThingPanel",
    "venusTriviaPanel",    "venusMoonPanel",       "marsPanel",
    "marsInDepthPanel",    "marsFactsPanel",       "marsFaqPanel",
    "marsTenThingPanel",   "marsMoonsPanel",       "jupiterPanel",
    "jupiterInDepthPanel", "jupiterFactsPanel",    "jupiterTenThingPanel",
    "jupiterMoonPanel",    "saturnPanel",          "saturnInDepthPanel",
    "saturnFactsPanel",    "saturnTenThingsPanel", "saturnRingsPanel",
    "saturnMoonsPanel",    "UranusPanel",          "UranusInDepthPanel",
    "UranusFactsPanel",    "uranusTenThingPanel",  "UranusRingPanel",
    "UranusMoonPanel",     "neptunePanel",         "neptuneInDepthPanel",
    "neptuneFactsPanel",   "neptuneFaqPanel",      "neptuneTenThingsPanel",
    "neptuneMoonPanel",    "neptuneTriviaPanel",   "planetXPanel",
    "planetxInDepthPanel", "planetxOverViewPanel", "planetXWhatNextPanel",
    "mercuryRound",        "earthround",           "venusRound",
    "marsRound",           "jupiterRound",         "saturnRound",
    "uranusRound",         "neptuneRound",         "planetXRound",
    "mercuryInside",       "venusInside",          "earthInside",
    "marsInside",          "jupiterInside",        "saturnInside",
    "uranusInside",        "neptuneInside",        "planetXInside",
};

namespace {

const std::vector<std::string> kBodyPanels = {
    "mercuryPanel", "earthPanel",  "venusPanel",   "marsPanel",    "jupiterPanel",
    "saturnPanel",  "UranusPanel", "neptunePanel", "planetXPanel",
};

const std::vector<std::string> kReadingPanels = {
    "murcuryInDepthPanel",  "murcuryFactPanel",    "mercuryFaqPanel",     "mercury10ThingPanel",
    "mercuryTriviaPanel",   "mercuryMoonPanel",    "earthInDepthPanel",   "earthFactsPanel",
    "earthFaqPanel",        "earth10ThingsPanel",  "earthMoonPanel",      "earthTriviaPanel",
    "venusInDepthPanel",    "venusFactsPanel",     "venusTenThingPanel",  "venusTriviaPanel",
    "venusMoonPanel",       "marsInDepthPanel",    "marsFactsPanel",      "marsFaqPanel",
    "marsTenThingPanel",    "marsMoonsPanel",      "jupiterInDepthPanel", "jupiterFactsPanel",
    "jupiterTenThingPanel", "jupiterMoonPanel",    "saturnInDepthPanel",  "saturnFactsPanel",
    "saturnTenThingsPanel", "saturnRingsPanel",    "saturnMoonsPanel",    "UranusInDepthPanel",
    "UranusFactsPanel",     "uranusTenThingPanel", "UranusRingPanel",     "UranusMoonPanel",
    "neptuneInDepthPanel",  "neptuneFactsPanel",   "neptuneFaqPanel",     "neptuneTenThingsPanel",
    "neptuneMoonPanel",     "neptuneTriviaPanel",  "planetxInDepthPanel", "planetxOverViewPanel",
    "planetXWhatNextPanel",
};

// Each body panel followed by its reading panels.
const std::vector<std::string> kBodyAndReadingPanels = {
    "mercuryPanel",        "murcuryInDepthPanel",  "murcuryFactPanel",
    "mercuryFaqPanel",     "mercury10ThingPanel",  "mercuryTriviaPanel",
    "mercuryMoonPanel",    "earthPanel",           "earthInDepthPanel",
    "earthFactsPanel",     "earthFaqPanel",        "earth10ThingsPanel",
    "earthMoonPanel",      "earthTriviaPanel",     "venusPanel",
    "venusInDepthPanel",   "venusFactsPanel",      "venusTenThingPanel",
    "venusTriviaPanel",    "venusMoonPanel",       "marsPanel",
    "marsInDepthPanel",    "marsFactsPanel",       "marsFaqPanel",
    "marsTenThingPanel",   "marsMoonsPanel",       "jupiterPanel",
    "jupiterInDepthPanel", "jupiterFactsPanel",    "jupiterTenThingPanel",
    "jupiterMoonPanel",    "saturnPanel",          "saturnInDepthPanel",
    "saturnFactsPanel",    "saturnTenThingsPanel", "saturnRingsPanel",
    "saturnMoonsPanel",    "UranusPanel",          "UranusInDepthPanel",
    "UranusFactsPanel",    "uranusTenThingPanel",  "UranusRingPanel",
    "UranusMoonPanel",     "neptunePanel",         "neptuneInDepthPanel",
    "neptuneFactsPanel",   "neptuneFaqPanel",      "neptuneTenThingsPanel",
    "neptuneMoonPanel",    "neptuneTriviaPanel",   "planetXPanel",
    "planetxInDepthPanel", "planetxOverViewPanel", "planetXWhatNextPanel",
};

const std::vector<std::string> kSurfaceModels = {
    "mercuryRound", "earthround",  "venusRound",   "marsRound",    "jupiterRound",
    "saturnRound",  "uranusRound", "neptuneRound", "planetXRound",
};

const std::vector<std::string> kInteriorModels = {
    "mercuryInside", "venusInside",  "earthInside",   "marsInside",    "jupiterInside",
    "saturnInside",  "uranusInside", "neptuneInside", "planetXInside",
};

const std::vector<std::string> kCrossButtons = {
    "crossVanished", "earthcorss",  "venusCross",   "marsCross",    "jupiterCross",
    "saturnCross",   "uranusCross", "planetxCross", "neptuneCross",
};

}  // namespace

const std::vector<std::string> kModelHideOrder = {
    "mercuryInside", "mercuryRound", "marsInside",    "marsRound",    "venusRound",
    "venusInside",   "earthInside",  "earthround",    "jupiterRound", "jupiterInside",
    "saturnInside",  "saturnRound",  "uranusRound",   "uranusInside", "neptuneRound",
    "neptuneInside", "planetXRound", "planetXInside",
};

const std::vector<std::pair<std::string, std::string>> kModelOperations = {
    {"MurcurySurface", "mercuryRound"}, {"MurcuryIn", "mercuryInside"},
    {"VenusSurface", "venusRound"},     {"VenusIn", "venusInside"},
    {"EarthSurface", "earthround"},     {"EarthIn", "earthInside"},
    {"MarsSurface", "marsRound"},       {"MarsIn", "marsInside"},
    {"JupiterSurface", "jupiterRound"}, {"JupiterIn", "jupiterInside"},
    {"SaturnSurface", "saturnRound"},   {"SaturnIn", "saturnInside"},
    {"UranusSurface", "uranusRound"},   {"UranusIn", "uranusInside"},
    {"NeptuneSurface", "neptuneRound"}, {"NeptuneIn", "neptuneInside"},
    {"PanetxSurface", "planetXRound"},  {"PlanetxIn", "planetXInside"},
};

const Groups& planetScriptGroups() {
  static const Groups groups = {
      {"BODY", kBodyPanels},       {"READING", kReadingPanels},   {"PANELS", kBodyAndReadingPanels},
      {"SURFACE", kSurfaceModels}, {"INTERIOR", kInteriorModels}, {"CROSS", kCrossButtons},
      {"MODELS", kModelHideOrder},
  };
  return groups;
}

const Groups& planetInsideGroups() {
  static const Groups groups = {
      {"BODY", kBodyPanels},
      {"READING", kReadingPanels},
      {"SURFACE", kSurfaceModels},
      {"INTERIOR", kInteriorModels},
  };
  return groups;
}

}  // namespace planets_test
