// PlanetInside's operations, each against its list of steps, and the way its panels and models
// add up: opening a body shows its surface model, reading swaps it for the interior, reading
// panels stay open together until they are all closed.
#include <gtest/gtest.h>

#include "op_steps.hpp"
#include "planet_slots.hpp"

namespace {

using planets_test::expectSteps;
using planets_test::parseSteps;
using planets_test::Screen;
using testing_support::drive;
using testing_support::Json;
using testing_support::ofKind;

// Fixtures without an ad_manager: an ad trigger would show up as a fault.
const Screen& planetInside() {
  // Built on the first call from a test and shared by every later case, so the returned reference
  // stays valid for the whole run.
  static const Screen s{"PlanetInside", planets_test::kPlanetInsideSlots, false};
  return s;
}

// One table row: an operation's name as the press command takes it, and its steps in order.
// "+slot" shows a slot, "-slot" hides it, and "-@NAME" hides a whole named group. Both strings
// must keep the screen's own spelling, Murcury and earthround included.
struct OpCase {
  const char* op;
  const char* steps;
};

// Runs the rows one after another. Group names are resolved through planetInsideGroups, so
// "-@READING" means this screen's reading panels and not those of PlanetScript.
void expectAll(const std::vector<OpCase>& cases) {
  for (const OpCase& c : cases) {
    expectSteps(planetInside(), c.op, parseSteps(c.steps, planets_test::planetInsideGroups()));
  }
}

// Pins what the tables below rely on. The slot lists are compared as whole vectors, so a slot that
// is added, renamed or moved fails here.
TEST(PlanetInside, DeclaresItsSlotsAndOperations) {
  const auto r = drive("describe PlanetInside\ndescribe PlanetScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The script asks for two descriptions, and index 0 is the answer for PlanetInside. The ASSERT
  // above ends the test on a failed run before anything is indexed.
  const Json inside = r.printed("describe")[0];
  EXPECT_EQ(inside["slots"].get<std::vector<std::string>>(), planets_test::kPlanetInsideSlots);
  // 56 is the two screen-level operations plus the 54 rows of BodyOperations: 7 for Mercury, 6
  // Venus, 7 Earth, 6 Mars, 5 Jupiter, 6 Saturn, 6 Uranus, 7 Neptune and 4 Planet X. A new
  // operation needs both a row and a new count.
  EXPECT_EQ(inside["ops"].size(), 56u);
}

// Cross hides Earth's interior model before Venus's, as it hides the body panels.
TEST(PlanetInside, ScreenLevelOperations) {
  // Cross takes 30 steps: two shows, the light, then nine body panels, nine surface models and
  // nine interiors. It names no reading panel; closing those is left to CrossingPlanetPanels,
  // whose one group step is its whole effect.
  expectAll({
      {"Cross",
       "+planetPanel +planetModel -lightEnabled -mercuryPanel -earthPanel -venusPanel -marsPanel "
       "-jupiterPanel -saturnPanel -UranusPanel -neptunePanel -planetXPanel -mercuryRound "
       "-earthround -venusRound -marsRound -jupiterRound -saturnRound -uranusRound -neptuneRound "
       "-planetXRound -mercuryInside -earthInside -venusInside -marsInside -jupiterInside "
       "-saturnInside -uranusInside -neptuneInside -planetXInside"},
      {"CrossingPlanetPanels", "-@READING"},
  });
}

// Opening a body shows its panel and surface model; Murcury alone also swaps the planets model
// for the light. A reading operation shows its panel and the interior in place of the surface.
TEST(PlanetInside, BodyOperations) {
  // The last two steps of a reading row differ by body: Mercury and Earth show the interior before
  // hiding the surface, the others hide the surface first. Keep that order when editing a row,
  // because the steps form an ordered list. No reading row hides another reading panel, which is
  // why they can pile up.
  expectAll({
      {"Murcury", "+mercuryPanel -planetPanel +mercuryRound -planetModel +lightEnabled"},
      {"MurcuryInDepth", "+murcuryInDepthPanel +mercuryInside -mercuryRound"},
      {"MurcuryFacts", "+murcuryFactPanel +mercuryInside -mercuryRound"},
      {"MurcuryFaq", "+mercuryFaqPanel +mercuryInside -mercuryRound"},
      {"MurcuryTenThing", "+mercury10ThingPanel +mercuryInside -mercuryRound"},
      {"MercuryTrivia", "+mercuryTriviaPanel +mercuryInside -mercuryRound"},
      {"mercuryMoon", "+mercuryMoonPanel +mercuryInside -mercuryRound"},
      {"Venus", "+venusPanel -planetPanel +venusRound"},
      {"VenusInDepth", "+venusInDepthPanel -venusRound +venusInside"},
      {"VenusFacts", "+venusFactsPanel -venusRound +venusInside"},
      {"VenusTenThing", "+venusTenThingPanel -venusRound +venusInside"},
      {"VenusTrivia", "+venusTriviaPanel -venusRound +venusInside"},
      {"VenusMoon", "+venusMoonPanel -venusRound +venusInside"},
      {"Earth", "+earthPanel -planetPanel +earthround"},
      {"EarthInDepth", "+earthInDepthPanel +earthInside -earthround"},
      {"EarthFacts", "+earthFactsPanel +earthInside -earthround"},
      {"EarthFaq", "+earthFaqPanel +earthInside -earthround"},
      {"EarthTenThing", "+earth10ThingsPanel +earthInside -earthround"},
      {"EarthTrivia", "+earthTriviaPanel +earthInside -earthround"},
      {"EarthMoon", "+earthMoonPanel +earthInside -earthround"},
      {"Mars", "+marsPanel -planetPanel +marsRound"},
      {"MarsInDepth", "+marsInDepthPanel -marsRound +marsInside"},
      {"MarsFacts", "+marsFactsPanel -marsRound +marsInside"},
      {"MarsFaq", "+marsFaqPanel -marsRound +marsInside"},
      {"MarsTenThing", "+marsTenThingPanel -marsRound +marsInside"},
      {"marsMoon", "+marsMoonsPanel -marsRound +marsInside"},
      {"Jupiter", "+jupiterPanel -planetPanel +jupiterRound"},
      {"JupiterInDepth", "+jupiterInDepthPanel -jupiterRound +jupiterInside"},
      {"JupiterFacts", "+jupiterFactsPanel -jupiterRound +jupiterInside"},
      {"JupiterTenThing", "+jupiterTenThingPanel -jupiterRound +jupiterInside"},
      {"JupiterMoon", "+jupiterMoonPanel -jupiterRound +jupiterInside"},
      {"Saturn", "+saturnPanel -planetPanel +saturnRound"},
      {"SaturnInDepth", "+saturnInDepthPanel -saturnRound +saturnInside"},
      {"SaturnFacts", "+saturnFactsPanel -saturnRound +saturnInside"},
      {"SaturnTenThing", "+saturnTenThingsPanel -saturnRound +saturnInside"},
      {"SaturnRings", "+saturnRingsPanel -saturnRound +saturnInside"},
      {"SaturnMoon", "+saturnMoonsPanel -saturnRound +saturnInside"},
      {"Uranus", "+UranusPanel -planetPanel +uranusRound"},
      {"UranusInDepth", "+UranusInDepthPanel -uranusRound +uranusInside"},
      {"UranusFacts", "+UranusFactsPanel -uranusRound +uranusInside"},
      {"UranusTenThing", "+uranusTenThingPanel -uranusRound +uranusInside"},
      {"UranusRings", "+UranusRingPanel -uranusRound +uranusInside"},
      {"UranusMoon", "+UranusMoonPanel -uranusRound +uranusInside"},
      {"Neptune", "+neptunePanel -planetPanel +neptuneRound"},
      {"NeptuneInDepth", "+neptuneInDepthPanel -neptuneRound +neptuneInside"},
      {"NeptuneFacts", "+neptuneFactsPanel -neptuneRound +neptuneInside"},
      {"NeptuneFaq", "+neptuneFaqPanel -neptuneRound +neptuneInside"},
      {"NeptuneTenThing", "+neptuneTenThingsPanel -neptuneRound +neptuneInside"},
      {"NeptuneTrivia", "+neptuneTriviaPanel -neptuneRound +neptuneInside"},
      {"NeptuneMoon", "+neptuneMoonPanel -neptuneRound +neptuneInside"},
      {"PlanetX", "+planetXPanel -planetPanel +planetXRound"},
      {"PlanetXInDepth", "+planetxInDepthPanel -planetXRound +planetXInside"},
      {"PlanetXOverView", "+planetxOverViewPanel -planetXRound +planetXInside"},
      {"PlanetXWhatNext", "+planetXWhatNextPanel -planetXRound +planetXInside"},
  });
}

TEST(PlanetInside, StartShowsTheMainPanel) {
  // The panel is switched off before the first frame, so finding it shown afterwards proves that
  // the start step did it and not the fixture's initial state.
  const auto r = drive(
      "fixture PlanetInside\nset PlanetInside.planetPanel off\nframe\n"
      "state PlanetInside\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("state")["slots"]["planetPanel"], true);
  EXPECT_TRUE(r.events().empty());
}

TEST(PlanetInside, StartFaultsOnAnEmptyMainPanel) {
  // Clearing the slot between fixture and frame works because the start step waits for the first
  // frame. The fault is reported as an event and the run still exits with status 0.
  const auto r = drive("fixture PlanetInside\nclear PlanetInside.planetPanel\nframe\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto faults = ofKind(r.events(), "fault");
  // Exactly one fault is required, and it must be an ASSERT because the next lines index the first
  // element.
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0]["in"], "PlanetInside.start");
  EXPECT_EQ(faults[0]["slot"], "planetPanel");
}

TEST(PlanetInside, BackKeyLoadsTheMainMenuWithoutAnInterstitial) {
  // This fixture does have an ad_manager, so an ad trigger would appear as an ad event instead of
  // a fault. Both kinds are checked below, which rules the trigger out either way.
  const auto r = drive("fixture PlanetInside ad_manager\nframe\nevents\nkey back\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto events = r.last("events")["events"];
  // Comparing the complete list demands a single load with just these two fields; a second load or
  // another scene would fail.
  EXPECT_EQ(ofKind(events, "load"),
            (std::vector<Json>{{{"e", "load"}, {"scene", "MainMenuFinal"}}}));
  EXPECT_EQ(ofKind(events, "loaded").size(), 1u);
  EXPECT_TRUE(ofKind(events, "ad").empty()) << events.dump();
  EXPECT_TRUE(ofKind(events, "fault").empty()) << events.dump();
}

// Drives a complete script of its own on each call, so two calls in one test do not build on each
// other. The caller's text must end in a newline, because the state command is appended directly
// to it.
Json slotsAfter(const std::string& script) {
  const auto r = drive("fixture PlanetInside\nframe\n" + script + "state PlanetInside\n");
  // EXPECT is used because gtest's ASSERT macros return from a void function and would not compile
  // here. A failed run is therefore reported and the code still goes on to read the state.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ofKind(r.events(), "fault").empty());
  return r.last("state")["slots"];
}

TEST(PlanetInside, AfterCrossOnlyMurcurySwapsThePlanetsModelForTheLight) {
  // Cross comes first to give a known start: planets model shown, light and all bodies hidden.
  // Venus touches neither planetModel nor lightEnabled, so both keep the values Cross gave them.
  const Json venus = slotsAfter("press PlanetInside.Cross\npress PlanetInside.Venus\n");
  EXPECT_EQ(venus["venusPanel"], true);
  EXPECT_EQ(venus["venusRound"], true);
  EXPECT_EQ(venus["planetModel"], true);
  EXPECT_EQ(venus["lightEnabled"], false);

  const Json mercury = slotsAfter("press PlanetInside.Cross\npress PlanetInside.Murcury\n");
  EXPECT_EQ(mercury["mercuryPanel"], true);
  EXPECT_EQ(mercury["mercuryRound"], true);
  EXPECT_EQ(mercury["planetModel"], false);
  EXPECT_EQ(mercury["lightEnabled"], true);
}

TEST(PlanetInside, ReadingPanelsAddUpUntilCrossingPlanetPanels) {
  // Both closing operations are needed for a clean start, since Cross leaves reading panels alone
  // and CrossingPlanetPanels leaves bodies alone.
  const std::string read =
      "press PlanetInside.Cross\npress PlanetInside.CrossingPlanetPanels\n"
      "press PlanetInside.Saturn\npress PlanetInside.SaturnFacts\npress PlanetInside.SaturnRings\n"
      "press PlanetInside.SaturnMoon\n";
  const Json open = slotsAfter(read);
  EXPECT_EQ(open["saturnFactsPanel"], true);
  EXPECT_EQ(open["saturnRingsPanel"], true);
  EXPECT_EQ(open["saturnMoonsPanel"], true);
  EXPECT_EQ(open["saturnPanel"], true);
  EXPECT_EQ(open["saturnInside"], true);
  // Saturn showed the surface and SaturnFacts hid it; the two later reading operations repeat that
  // swap without further effect.
  EXPECT_EQ(open["saturnRound"], false);

  // Replays the whole sequence from a new fixture with one more press, so the differences from the
  // first result come from that press alone.
  const Json closed = slotsAfter(read + "press PlanetInside.CrossingPlanetPanels\n");
  EXPECT_EQ(closed["saturnFactsPanel"], false);
  EXPECT_EQ(closed["saturnRingsPanel"], false);
  EXPECT_EQ(closed["saturnMoonsPanel"], false);
  EXPECT_EQ(closed["saturnPanel"], true) << "the body panel stays";
  EXPECT_EQ(closed["saturnInside"], true) << "and so does the interior model";
}

TEST(PlanetInside, CrossLeavesOpenReadingPanelsOpen) {
  // The final Cross hides Jupiter's panel and interior but has no step for jupiterMoonPanel, which
  // is left shown together with the main panel.
  const Json s = slotsAfter(
      "press PlanetInside.Cross\npress PlanetInside.Jupiter\n"
      "press PlanetInside.JupiterMoon\npress PlanetInside.Cross\n");
  EXPECT_EQ(s["jupiterMoonPanel"], true);
  EXPECT_EQ(s["jupiterPanel"], false);
  EXPECT_EQ(s["jupiterInside"], false);
  EXPECT_EQ(s["planetPanel"], true);
  EXPECT_EQ(s["planetModel"], true);
}

// Opening a second body leaves the first one's panel and models as they were: only Cross
// closes bodies.
TEST(PlanetInside, OpeningABodyLeavesOtherBodiesAlone) {
  // Mars shows the surface, MarsFaq swaps it for the interior, and the second Mars shows the
  // surface again without a step for the interior, so both models end up shown. Neptune's slots
  // survive because the Mars steps do not name them.
  const Json s = slotsAfter(
      "press PlanetInside.Cross\npress PlanetInside.Mars\npress PlanetInside.MarsFaq\n"
      "press PlanetInside.Neptune\npress PlanetInside.Mars\n");
  EXPECT_EQ(s["marsPanel"], true);
  EXPECT_EQ(s["marsInside"], true) << "opening shows the surface without hiding the interior";
  EXPECT_EQ(s["marsRound"], true);
  EXPECT_EQ(s["neptunePanel"], true);
  EXPECT_EQ(s["neptuneRound"], true);
}

TEST(PlanetInside, EveryOperationRunsThroughTheBinary) {
  const auto d = drive("describe PlanetInside\n");
  ASSERT_EQ(d.status, 0) << d.err;
  std::string script = "fixture PlanetInside\nframe\n";
  const Json ops = d.last("describe")["ops"];
  // The presses come from the described list, so a newly added operation is run here even before
  // it has a table row.
  for (const auto& op : ops) {
    script += "press PlanetInside." + op.get<std::string>() + "\n";
  }
  // The state is printed before the back key, while PlanetInside is still the current scene.
  script += "state PlanetInside\nevents\nkey back\nevents\nscene\n";
  const auto inProcess = drive(script);
  const auto binary = testing_support::driveBinary(script);
  ASSERT_EQ(binary.status, 0) << binary.err;
  // Every printed line must agree, not just the final state, so a difference in order or
  // formatting between the two runs also fails.
  EXPECT_EQ(binary.lines, inProcess.lines);
  const auto events = binary.events();
  // Only the back key may load a scene; one load in total shows that none of the pressed
  // operations does.
  EXPECT_EQ(ofKind(events, "load").size(), 1u);
  EXPECT_TRUE(ofKind(events, "ad").empty());
  EXPECT_TRUE(ofKind(events, "fault").empty());
  EXPECT_EQ(binary.last("scene")["scene"], "MainMenuFinal");
}

}  // namespace
