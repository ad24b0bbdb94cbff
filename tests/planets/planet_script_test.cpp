// PlanetScript's operations, each against its list of steps: what it shows and hides and in
// which order, where it fires the ad trigger, and what it loads.
#include <gtest/gtest.h>

#include <random>

#include "op_steps.hpp"
#include "planet_slots.hpp"

namespace {

using planets_test::expectSteps;
using planets_test::parseSteps;
using planets_test::Screen;
using testing_support::drive;
using testing_support::Json;
using testing_support::ofKind;

const Screen& planetScript() {
  // The true asks for fixtures with an ad_manager. Several operations here fire the ad trigger,
  // and without a manager each of them would fault at that step.
  static const Screen s{"PlanetScript", planets_test::kPlanetScriptSlots, true};
  return s;
}

// Same notation as in the PlanetInside tests, with two more words: "load:Scene" for a scene load
// and "ad" for the ad trigger. Their place among the shows and hides is part of the expectation.
// The unnamed namespace keeps this type apart from the one of the same name there.
struct OpCase {
  const char* op;
  const char* steps;
};

// Expands group names with planetScriptGroups. The same name can stand for different slots on the
// two screens, so the group table has to belong to the screen under test.
void expectAll(const std::vector<OpCase>& cases) {
  for (const OpCase& c : cases) {
    expectSteps(planetScript(), c.op, parseSteps(c.steps, planets_test::planetScriptGroups()));
  }
}

TEST(PlanetScript, DeclaresItsSlotsInOrder) {
  const auto r = drive("describe PlanetScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Compares whole vectors, so the order of the slots counts as well as their names.
  EXPECT_EQ(r.last("describe")["slots"].get<std::vector<std::string>>(),
            planets_test::kPlanetScriptSlots);
}

TEST(PlanetScript, ScreenLevelOperations) {
  // SceneChangerButton loads before it fires the trigger, so a fault in the trigger cannot stop
  // the scene change. Cross and CrossingPlanetPanels likewise fire it last, after their slots are
  // set. SceneChangeCrossed is only a partial reverse of Cross: it brings back the main panel and
  // the two view controls, but not the light or any body panel or model.
  expectAll({
      {"SceneChangerButton", "load:MainMenuFinal ad"},
      {"Cross",
       "+sceneChangerPanel -lightEnabled -ThreedPanel -threeDView -pictureview -@BODY -@SURFACE "
       "-@INTERIOR -planetPanel ad"},
      {"SceneChangeCrossed", "-sceneChangerPanel +planetPanel +threeDView +pictureview"},
      {"MainPanelsCross", "+planetPanel -@BODY"},
      {"CrossingPlanetPanels", "+sceneChangeBtn -@READING +@CROSS ad"},
      {"AppearButtons", "+planetPanel -planetsNamed -sceneChangerPanel +sceneChangeBtn"},
      {"crossButtonVanished", "-crossVanished"},
  });
}

// Opening a body hides the main panel and the planets model; a reading operation shows its
// panel over the body panel and hides the body's other reading panels, the scene-change
// control and the body's cross button. Only the in-depth operations of Venus to Planet X hide
// the planets model as well, and only EarthFacts fires the ad trigger.
TEST(PlanetScript, BodyOperations) {
  // A reading row is one show, a hide for each other reading panel of the body, then the
  // scene-change control and the cross button. MurcuryFacts is 1 + 5 + 2 = 8 steps,
  // PlanetXOverView 1 + 2 + 2 = 5. The hides do not follow one pattern: SaturnFacts hides the
  // in-depth panel last of its group, while the other Saturn rows hide it first. Mercury's cross
  // button is the slot crossVanished and Earth's is earthcorss. When a body gains a reading panel,
  // each of its reading rows needs one more hide.
  expectAll({
      {"Murcury", "+mercuryPanel -planetPanel -planetModel"},
      {"MurcuryInDepth",
       "+murcuryInDepthPanel -murcuryFactPanel -mercuryFaqPanel -mercury10ThingPanel "
       "-mercuryTriviaPanel -mercuryMoonPanel -sceneChangeBtn -crossVanished"},
      {"MurcuryFacts",
       "+murcuryFactPanel -mercuryFaqPanel -mercury10ThingPanel -mercuryTriviaPanel "
       "-mercuryMoonPanel -murcuryInDepthPanel -sceneChangeBtn -crossVanished"},
      {"MurcuryFaq",
       "+mercuryFaqPanel -mercury10ThingPanel -mercuryTriviaPanel -mercuryMoonPanel "
       "-murcuryInDepthPanel -murcuryFactPanel -sceneChangeBtn -crossVanished"},
      {"MurcuryTenThing",
       "+mercury10ThingPanel -mercuryFaqPanel -mercuryTriviaPanel -mercuryMoonPanel "
       "-murcuryInDepthPanel -murcuryFactPanel -sceneChangeBtn -crossVanished"},
      {"MercuryTrivia",
       "+mercuryTriviaPanel -mercuryFaqPanel -mercury10ThingPanel -mercuryMoonPanel "
       "-murcuryInDepthPanel -murcuryFactPanel -sceneChangeBtn -crossVanished"},
      {"mercuryMoon",
       "+mercuryMoonPanel -mercuryFaqPanel -mercury10ThingPanel -mercuryTriviaPanel "
       "-murcuryInDepthPanel -murcuryFactPanel -sceneChangeBtn -crossVanished"},
      {"Venus", "+venusPanel -planetPanel -planetModel"},
      {"VenusInDepth",
       "+venusInDepthPanel -venusFactsPanel -venusTenThingPanel -venusTriviaPanel -venusMoonPanel "
       "-sceneChangeBtn -planetModel -venusCross"},
      {"VenusFacts",
       "+venusFactsPanel -venusInDepthPanel -venusTenThingPanel -venusTriviaPanel -venusMoonPanel "
       "-sceneChangeBtn -venusCross"},
      {"VenusTenThing",
       "+venusTenThingPanel -venusInDepthPanel -venusFactsPanel -venusTriviaPanel -venusMoonPanel "
       "-sceneChangeBtn -venusCross"},
      {"VenusTrivia",
       "+venusTriviaPanel -venusInDepthPanel -venusFactsPanel -venusTenThingPanel -venusMoonPanel "
       "-sceneChangeBtn -venusCross"},
      {"VenusMoon",
       "+venusMoonPanel -venusInDepthPanel -venusFactsPanel -venusTenThingPanel -venusTriviaPanel "
       "-sceneChangeBtn -venusCross"},
      {"Earth", "+earthPanel -planetPanel -planetModel"},
      {"EarthInDepth",
       "+earthInDepthPanel -earthFactsPanel -earthFaqPanel -earth10ThingsPanel -earthTriviaPanel "
       "-earthMoonPanel -sceneChangeBtn -earthcorss"},
      {"EarthFacts",
       "+earthFactsPanel -earthInDepthPanel -earthFaqPanel -earth10ThingsPanel -earthTriviaPanel "
       "-earthMoonPanel -sceneChangeBtn -earthcorss ad"},
      {"EarthFaq",
       "+earthFaqPanel -earthInDepthPanel -earthFactsPanel -earth10ThingsPanel -earthTriviaPanel "
       "-earthMoonPanel -sceneChangeBtn -earthcorss"},
      {"EarthTenThing",
       "+earth10ThingsPanel -earthInDepthPanel -earthFactsPanel -earthFaqPanel -earthTriviaPanel "
       "-earthMoonPanel -sceneChangeBtn -earthcorss"},
      {"EarthTrivia",
       "+earthTriviaPanel -earthInDepthPanel -earthFactsPanel -earthFaqPanel -earth10ThingsPanel "
       "-earthMoonPanel -sceneChangeBtn -earthcorss"},
      {"EarthMoon",
       "+earthMoonPanel -earthInDepthPanel -earthFactsPanel -earthFaqPanel -earth10ThingsPanel "
       "-earthTriviaPanel -sceneChangeBtn -earthcorss"},
      {"Mars", "+marsPanel -planetPanel -planetModel"},
      {"MarsInDepth",
       "+marsInDepthPanel -marsFactsPanel -marsFaqPanel -marsTenThingPanel -marsMoonsPanel "
       "-sceneChangeBtn -planetModel -marsCross"},
      {"MarsFacts",
       "+marsFactsPanel -marsInDepthPanel -marsFaqPanel -marsTenThingPanel -marsMoonsPanel "
       "-sceneChangeBtn -marsCross"},
      {"MarsFaq",
       "+marsFaqPanel -marsInDepthPanel -marsFactsPanel -marsTenThingPanel -marsMoonsPanel "
       "-sceneChangeBtn -marsCross"},
      {"MarsTenThing",
       "+marsTenThingPanel -marsInDepthPanel -marsFactsPanel -marsFaqPanel -marsMoonsPanel "
       "-sceneChangeBtn -marsCross"},
      {"marsMoon",
       "+marsMoonsPanel -marsInDepthPanel -marsFactsPanel -marsFaqPanel -marsTenThingPanel "
       "-sceneChangeBtn -marsCross"},
      {"Jupiter", "+jupiterPanel -planetPanel -planetModel"},
      {"JupiterInDepth",
       "+jupiterInDepthPanel -jupiterFactsPanel -jupiterTenThingPanel -jupiterMoonPanel "
       "-sceneChangeBtn -planetModel -jupiterCross"},
      {"JupiterFacts",
       "+jupiterFactsPanel -jupiterInDepthPanel -jupiterTenThingPanel -jupiterMoonPanel "
       "-sceneChangeBtn -jupiterCross"},
      {"JupiterTenThing",
       "+jupiterTenThingPanel -jupiterInDepthPanel -jupiterFactsPanel -jupiterMoonPanel "
       "-sceneChangeBtn -jupiterCross"},
      {"JupiterMoon",
       "+jupiterMoonPanel -jupiterInDepthPanel -jupiterFactsPanel -jupiterTenThingPanel "
       "-sceneChangeBtn -jupiterCross"},
      {"Saturn", "+saturnPanel -planetPanel -planetModel"},
      {"SaturnInDepth",
       "+saturnInDepthPanel -saturnFactsPanel -saturnTenThingsPanel -saturnRingsPanel "
       "-saturnMoonsPanel -sceneChangeBtn -planetModel -saturnCross"},
      {"SaturnFacts",
       "+saturnFactsPanel -saturnTenThingsPanel -saturnRingsPanel -saturnMoonsPanel "
       "-saturnInDepthPanel -sceneChangeBtn -saturnCross"},
      {"SaturnTenThing",
       "+saturnTenThingsPanel -saturnInDepthPanel -saturnFactsPanel -saturnRingsPanel "
       "-saturnMoonsPanel -sceneChangeBtn -saturnCross"},
      {"SaturnRings",
       "+saturnRingsPanel -saturnInDepthPanel -saturnFactsPanel -saturnTenThingsPanel "
       "-saturnMoonsPanel -sceneChangeBtn -saturnCross"},
      {"SaturnMoon",
       "+saturnMoonsPanel -saturnInDepthPanel -saturnFactsPanel -saturnTenThingsPanel "
       "-saturnRingsPanel -sceneChangeBtn -saturnCross"},
      {"Uranus", "+UranusPanel -planetPanel -planetModel"},
      {"UranusInDepth",
       "+UranusInDepthPanel -UranusFactsPanel -uranusTenThingPanel -UranusRingPanel "
       "-UranusMoonPanel -sceneChangeBtn -planetModel -uranusCross"},
      {"UranusFacts",
       "+UranusFactsPanel -UranusInDepthPanel -uranusTenThingPanel -UranusRingPanel "
       "-UranusMoonPanel -sceneChangeBtn -uranusCross"},
      {"UranusTenThing",
       "+uranusTenThingPanel -UranusInDepthPanel -UranusFactsPanel -UranusRingPanel "
       "-UranusMoonPanel -sceneChangeBtn -uranusCross"},
      {"UranusRings",
       "+UranusRingPanel -UranusInDepthPanel -UranusFactsPanel -uranusTenThingPanel "
       "-UranusMoonPanel -sceneChangeBtn -uranusCross"},
      {"UranusMoon",
       "+UranusMoonPanel -UranusInDepthPanel -UranusFactsPanel -uranusTenThingPanel "
       "-UranusRingPanel -sceneChangeBtn -uranusCross"},
      {"Neptune", "+neptunePanel -planetPanel -planetModel"},
      {"NeptuneInDepth",
       "+neptuneInDepthPanel -neptuneFactsPanel -neptuneFaqPanel -neptuneTenThingsPanel "
       "-neptuneTriviaPanel -neptuneMoonPanel -sceneChangeBtn -planetModel -neptuneCross"},
      {"NeptuneFacts",
       "+neptuneFactsPanel -neptuneInDepthPanel -neptuneFaqPanel -neptuneTenThingsPanel "
       "-neptuneTriviaPanel -neptuneMoonPanel -sceneChangeBtn -neptuneCross"},
      {"NeptuneFaq",
       "+neptuneFaqPanel -neptuneInDepthPanel -neptuneFactsPanel -neptuneTenThingsPanel "
       "-neptuneTriviaPanel -neptuneMoonPanel -sceneChangeBtn -neptuneCross"},
      {"NeptuneTenThing",
       "+neptuneTenThingsPanel -neptuneInDepthPanel -neptuneFactsPanel -neptuneFaqPanel "
       "-neptuneTriviaPanel -neptuneMoonPanel -sceneChangeBtn -neptuneCross"},
      {"NeptuneTrivia",
       "+neptuneTriviaPanel -neptuneInDepthPanel -neptuneFactsPanel -neptuneFaqPanel "
       "-neptuneTenThingsPanel -neptuneMoonPanel -sceneChangeBtn -neptuneCross"},
      {"NeptuneMoon",
       "+neptuneMoonPanel -neptuneInDepthPanel -neptuneFactsPanel -neptuneFaqPanel "
       "-neptuneTenThingsPanel -neptuneTriviaPanel -sceneChangeBtn -neptuneCross"},
      {"PlanetX", "+planetXPanel -planetPanel -planetModel"},
      {"PlanetXInDepth",
       "+planetxInDepthPanel -planetxOverViewPanel -planetXWhatNextPanel -sceneChangeBtn "
       "-planetModel -planetxCross"},
      {"PlanetXOverView",
       "+planetxOverViewPanel -planetxInDepthPanel -planetXWhatNextPanel -sceneChangeBtn "
       "-planetxCross"},
      {"PlanetXWhatNext",
       "+planetXWhatNextPanel -planetxInDepthPanel -planetxOverViewPanel -sceneChangeBtn "
       "-planetxCross"},
  });
}

TEST(PlanetScript, ViewOperations) {
  // ThreeDViews opens the one-by-one control and leaves the planets model shown; PlanetsOnebyone
  // then replaces that model with ThreedPanel. PicturesView has no step for planetModel or
  // onebyone, so both stay as they were. ThreeDPicBack is the way back from either view.
  expectAll({
      {"ThreeDViews",
       "+planetModel +planetsNamed -planetPanel +onebyone -threeDView -pictureview +picThreDBack "
       "-sceneChangeBtn -@PANELS"},
      {"PlanetsOnebyone", "+ThreedPanel -planetModel -planetsNamed"},
      {"PicturesView",
       "+picThreDBack -planetPanel +picturePanel -threeDView -pictureview -planetsNamed "
       "-sceneChangeBtn -@PANELS"},
      // The ad trigger stands in the middle: the last hides do not happen when it faults.
      {"ThreeDPicBack",
       "-planetModel +threeDView +pictureview -ThreedPanel +planetPanel -picThreDBack "
       "-picturePanel -planetsNamed +sceneChangeBtn ad -onebyone -lightEnabled -@MODELS"},
  });
}

// Each model operation shows the light and its own model, then hides the other seventeen in
// the one fixed order.
TEST(PlanetScript, ModelOperations) {
  // This group supplies the fixed order of the hides, while kModelOperations supplies which model
  // belongs to which operation.
  const auto& models = planets_test::planetScriptGroups().at("MODELS");
  for (const auto& [op, model] : planets_test::kModelOperations) {
    // Builds the expected steps instead of listing them. For MarsIn the text starts "+lightEnabled
    // +marsInside" and goes on with a hide for every model but marsInside, 19 steps in all.
    std::string steps = "+lightEnabled +" + model;
    for (const auto& other : models) {
      // Skipping the operation's own model matters: a hide for it after the show would leave no
      // model on the screen.
      if (other != model) steps += " -" + other;
    }
    // No groups are passed because every slot is already written out by name.
    expectSteps(planetScript(), op, parseSteps(steps, {}));
  }
}

TEST(PlanetScript, BackKeyLoadsTheMainMenuAndFiresTheTrigger) {
  const auto r = drive(
      "fixture PlanetScript ad_manager\nframe\nset PlanetScript.planetPanel off\nevents\n"
      "key back\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Takes the answer to the second events command, the one given after the key, so index 0 below
  // is the first thing the key caused.
  const auto events = r.last("events")["events"];
  // Guards the three indexed reads that follow. More events may come after them, which is why this
  // is a lower bound.
  ASSERT_GE(events.size(), 3u);
  // The load must come before the calls of the ad trigger. With the order reversed, a faulting
  // trigger would keep the user on this screen, as the next test shows.
  EXPECT_EQ(events[0], (Json{{"e", "load"}, {"scene", "MainMenuFinal"}}));
  // Only the call names are compared, in order: the trigger requests an interstitial first and
  // then asks whether one is ready.
  EXPECT_EQ(events[1]["call"], "primary.loadInterstitial");
  EXPECT_EQ(events[2]["call"], "primary.isInterstitialReady");
  EXPECT_EQ(ofKind(events, "loaded").size(), 1u);
}

TEST(PlanetScript, BackKeyStillLeavesWhenNoAdManagerHasStarted) {
  // No ad_manager is in the fixture, so the trigger faults when the back key fires it. The load
  // has been requested by then, and the scene still changes.
  const auto r = drive("fixture PlanetScript\nkey back\nevents\nscene\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto faults = ofKind(r.events(), "fault");
  ASSERT_EQ(faults.size(), 1u);
  // The fault is placed in update, which shows that the key is handled there and not in one of the
  // pressed operations.
  EXPECT_EQ(faults[0]["in"], "PlanetScript.update");
  EXPECT_EQ(r.last("scene")["scene"], "MainMenuFinal");
}

TEST(PlanetScript, NoFrameWithoutTheBackKeyChangesAnything) {
  const auto r = drive("fixture PlanetScript ad_manager\nframe 5\nevents\nstate PlanetScript\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ofKind(r.events(), "load").empty());
  const Json slots = r.last("state")["slots"];
  // The fixture starts with every slot shown, so a single hide by any of the five frames would
  // fail here, with the slot's name in the message.
  for (const auto& [slot, shown] : slots.items()) EXPECT_TRUE(shown) << slot;
}

// Whatever the sequence of model operations, exactly one model is shown afterwards, the last
// one chosen, and the light with it.
TEST(PlanetScript, ModelOperationsLeaveExactlyOneModelShown) {
  // A fixed seed makes each run press the same sequence. The generator's output is set by the C++
  // standard, and a plain remainder is used below, whereas the standard distributions may give
  // different picks on different libraries.
  std::mt19937 random(20261223);
  // The light is switched off first, because the fixture starts with it shown and the first press
  // could otherwise pass without turning it on.
  std::string script =
      "fixture PlanetScript ad_manager\nframe\nset PlanetScript.lightEnabled off\n";
  std::vector<std::string> chosen;
  const auto& ops = planets_test::kModelOperations;
  // Forty presses among eighteen operations must repeat some of them, so choosing a model that was
  // shown before is covered too.
  for (int i = 0; i < 40; ++i) {
    const auto& [op, model] = ops[random() % ops.size()];
    // A state command follows every press, which makes the state at index i the result of the
    // press at index i.
    script += "press PlanetScript." + op + "\nstate PlanetScript\n";
    chosen.push_back(model);
  }
  const auto r = drive(script);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto states = r.printed("state");
  // Both lists are indexed together below, so their lengths must match before the loop starts.
  ASSERT_EQ(states.size(), chosen.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    const Json& slots = states[i]["slots"];
    // Collects every model found shown. Comparing the list with a single-element vector checks in
    // one step that there is exactly one and that it is the right one; none, two or a wrong model
    // all fail.
    std::vector<std::string> shown;
    for (const auto& [op, model] : ops) {
      if (slots[model] == true) shown.push_back(model);
    }
    // The first press is the hardest case: all eighteen models are shown by the fixture, and it
    // has to hide seventeen of them.
    EXPECT_EQ(shown, std::vector<std::string>{chosen[i]}) << "after press " << i;
    EXPECT_EQ(slots["lightEnabled"], true);
  }
}

// Like its namesake in the PlanetInside tests, but with an ad_manager, since operations such as
// Cross and ThreeDPicBack would otherwise fault at the trigger and skip the steps behind it. Slots
// that no command touches are still shown, as the fixture leaves them, so a true result can also
// mean "not changed".
Json slotsAfter(const std::string& script) {
  const auto r =
      drive("fixture PlanetScript ad_manager\nframe\n" + script + "state PlanetScript\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ofKind(r.events(), "fault").empty());
  return r.last("state")["slots"];
}

TEST(PlanetScript, SurfaceThenInteriorOfOneBodySwapsItsModels) {
  // MarsIn needs no special step to undo MarsSurface: marsRound is simply one of the seventeen
  // models it hides.
  const Json s = slotsAfter("press PlanetScript.MarsSurface\npress PlanetScript.MarsIn\n");
  EXPECT_EQ(s["marsInside"], true);
  EXPECT_EQ(s["marsRound"], false);
  EXPECT_EQ(s["lightEnabled"], true);
}

// Leaving the views and coming back to the one-by-one view shows no model until one is
// chosen.
TEST(PlanetScript, OneByOneViewReopensWithoutAModel) {
  // EarthIn shows a model and the light, and ThreeDPicBack hides both along with onebyone.
  // Reopening shows onebyone, picThreDBack and ThreedPanel again, but neither opening operation
  // has a step that shows the light or one of the eighteen models.
  const Json s = slotsAfter(
      "press PlanetScript.ThreeDViews\npress PlanetScript.PlanetsOnebyone\n"
      "press PlanetScript.EarthIn\npress PlanetScript.ThreeDPicBack\n"
      "press PlanetScript.ThreeDViews\npress PlanetScript.PlanetsOnebyone\n");
  for (const auto& [op, model] : planets_test::kModelOperations)
    EXPECT_EQ(s[model], false) << model;
  EXPECT_EQ(s["lightEnabled"], false);
  EXPECT_EQ(s["ThreedPanel"], true);
  EXPECT_EQ(s["onebyone"], true);
  EXPECT_EQ(s["picThreDBack"], true);
}

TEST(PlanetScript, ViewsHideTheSceneChangeControlAndTheBackControlBringsItBack) {
  // ThreeDViews hides the control and PlanetsOnebyone has no step for it, so it stays hidden on
  // the way in.
  const Json model =
      slotsAfter("press PlanetScript.ThreeDViews\npress PlanetScript.PlanetsOnebyone\n");
  EXPECT_EQ(model["sceneChangeBtn"], false);
  const Json pictures = slotsAfter("press PlanetScript.PicturesView\n");
  EXPECT_EQ(pictures["sceneChangeBtn"], false);
  EXPECT_EQ(pictures["planetModel"], true) << "the picture view leaves the planets model alone";
  // The picture view does not name this slot, so it keeps the value the fixture gave it.
  EXPECT_EQ(pictures["onebyone"], true);
  // ThreeDPicBack shows the control again before it fires the ad trigger, so its return does not
  // depend on the trigger.
  const Json back =
      slotsAfter("press PlanetScript.PicturesView\npress PlanetScript.ThreeDPicBack\n");
  EXPECT_EQ(back["sceneChangeBtn"], true);
}

// The reader's road through a body: the reading panel opens over the body panel, closing it
// brings back every cross button, and the body panel's close returns to the main panel without
// the planets model.
TEST(PlanetScript, ReadingABodyAndClosingIt) {
  // MarsFaq hides the facts panel, so one reading panel is open at a time. This is unlike
  // PlanetInside, where reading panels stay open together.
  const Json reading = slotsAfter(
      "press PlanetScript.Mars\npress PlanetScript.MarsFacts\n"
      "press PlanetScript.MarsFaq\n");
  EXPECT_EQ(reading["marsPanel"], true);
  EXPECT_EQ(reading["marsFaqPanel"], true);
  EXPECT_EQ(reading["marsFactsPanel"], false);
  EXPECT_EQ(reading["marsCross"], false);
  EXPECT_EQ(reading["sceneChangeBtn"], false);

  // Nothing in the Mars operations touches venusCross. It is switched off by hand so that its
  // return proves that CrossingPlanetPanels shows the whole group of cross buttons and not just
  // the one of the body being read.
  const Json closed = slotsAfter(
      "set PlanetScript.venusCross off\npress PlanetScript.Mars\npress PlanetScript.MarsFacts\n"
      "press PlanetScript.CrossingPlanetPanels\npress PlanetScript.MainPanelsCross\n");
  EXPECT_EQ(closed["venusCross"], true) << "every cross button comes back";
  EXPECT_EQ(closed["marsCross"], true);
  EXPECT_EQ(closed["marsFactsPanel"], false);
  EXPECT_EQ(closed["marsPanel"], false);
  EXPECT_EQ(closed["planetPanel"], true);
  // Mars hid the planets model, and the steps of MainPanelsCross only show planetPanel and hide
  // the body panels.
  EXPECT_EQ(closed["planetModel"], false) << "MainPanelsCross does not bring the model back";
}

TEST(PlanetScript, SceneChangerPanelAndBackLeaveTheSceneChangeControlAsItWas) {
  // The control is set off first because the fixture starts with it shown; only from off could an
  // unwanted show be noticed. Cross hides the two view controls and SceneChangeCrossed shows them
  // again, while neither has a step for sceneChangeBtn.
  const Json s = slotsAfter(
      "set PlanetScript.sceneChangeBtn off\npress PlanetScript.Cross\n"
      "press PlanetScript.SceneChangeCrossed\n");
  EXPECT_EQ(s["sceneChangeBtn"], false);
  EXPECT_EQ(s["planetPanel"], true);
  EXPECT_EQ(s["threeDView"], true);
  EXPECT_EQ(s["pictureview"], true);
  EXPECT_EQ(s["sceneChangerPanel"], false);
}

// Every operation runs the same through the binary as in process.
TEST(PlanetScript, EveryOperationRunsThroughTheBinary) {
  const auto d = drive("describe PlanetScript\n");
  ASSERT_EQ(d.status, 0) << d.err;
  std::string script = "fixture PlanetScript ad_manager\nframe\n";
  const Json ops = d.last("describe")["ops"];
  for (const auto& op : ops) {
    // This operation loads the main menu, so it is held back until all the others have been
    // pressed and the state has been printed.
    if (op != "SceneChangerButton") script += "press PlanetScript." + op.get<std::string>() + "\n";
  }
  // The state is read while PlanetScript is still the current scene; the last events and scene
  // commands then record the departure.
  script += "state PlanetScript\nevents\npress PlanetScript.SceneChangerButton\nevents\nscene\n";
  const auto inProcess = drive(script);
  const auto binary = testing_support::driveBinary(script);
  ASSERT_EQ(binary.status, 0) << binary.err;
  // Compares the complete output, the ad events included, so the two ways of running must agree in
  // every line and in their order.
  EXPECT_EQ(binary.lines, inProcess.lines);
  // With an ad_manager present, every trigger fired along the way has to complete without a fault.
  EXPECT_TRUE(ofKind(binary.events(), "fault").empty());
  EXPECT_EQ(binary.last("scene")["scene"], "MainMenuFinal");
}

}  // namespace
