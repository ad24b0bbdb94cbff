// The engine's semantics: faults that end one call, loads at the end of the frame, delayed calls,
// creation under hidden objects, objects that survive loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>

#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "probe.hpp"

namespace {

using probe::journal;

struct Recorder : engine::Observer {
  std::vector<std::string> log;
  void fault(std::string_view in, std::string_view slot, std::string_view what) override {
    log.push_back("fault " + std::string(in) + " [" + std::string(slot) + "] " + std::string(what));
  }
  void loaded(std::string_view scene) override { log.push_back("loaded " + std::string(scene)); }
  void loadFailed(std::string_view scene, std::string_view) override {
    log.push_back("load-failed " + std::string(scene));
  }
  void removed(const engine::Object& o) override { log.push_back("removed " + o.path()); }
  void delayedCall(std::string_view op) override { log.push_back("call " + std::string(op)); }
};

struct Scenes : engine::SceneSource {
  std::map<std::string, std::shared_ptr<const engine::SceneDesc>, std::less<>> scenes;
  std::shared_ptr<const engine::SceneDesc> scene(std::string_view name,
                                                 std::string& error) override {
    const auto it = scenes.find(name);
    if (it == scenes.end()) {
      error = "not here";
      return nullptr;
    }
    return it->second;
  }
  void add(const std::string& name, const std::string& json) {
    scenes[name] = engine::parseScene(json, name + ".json", name, {});
  }
};

// A probe whose slots a, b, d are filled and c is left empty, all four objects hidden.
const char* kProbeScene = R"({"objects": [
  {"name": "Host", "behaviours": [{"class": "Probe", "slots": {"a": "A", "b": "B", "d": "D"}}],
   "children": [{"name": "A", "active": false}, {"name": "B", "active": false},
                {"name": "C", "active": false}, {"name": "D", "active": false}]}
]})";

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    scenes.add("Main", kProbeScene);
    scenes.add("Other", R"({"objects": [{"name": "Elsewhere"}]})");
  }
  void start(const std::string& name) { world.replaceScene(*scenes.scenes.at(name)); }
  probe::Probe& probe() { return *world.find<probe::Probe>(); }
  bool shown(const char* path) { return world.findPath(path)->active(); }
  // One frame in which `op` of the probe runs, as a control press would run it.
  void press(const char* op) {
    world.beginFrame(1.0f / 60);
    world.callByName(probe(), op);
    world.endFrame();
  }
  int count(const std::string& entry) {
    return static_cast<int>(std::count(journal().begin(), journal().end(), entry));
  }

  engine::Platform platform;
  Recorder recorder;
  Scenes scenes;
  engine::World world{platform, recorder, &scenes};
};

TEST_F(WorldTest, AFaultEndsTheOperationAtTheEmptySlotAndTheNextPressWorks) {
  start("Main");
  press("ShowAll");
  EXPECT_TRUE(shown("/Host/A"));
  EXPECT_TRUE(shown("/Host/B"));
  EXPECT_FALSE(shown("/Host/D")) << "steps after the fault must not run";
  ASSERT_EQ(recorder.log.size(), 1u);
  EXPECT_EQ(recorder.log[0], "fault Probe.ShowAll [c] c is empty");

  press("Mark");
  EXPECT_EQ(count("Probe.Mark"), 1);
}

TEST_F(WorldTest, ASlotWhoseObjectIsGoneFaultsLikeAnEmptyOne) {
  start("Main");
  world.destroyNow(*world.findPath("/Host/B"));
  press("ShowAll");
  EXPECT_TRUE(shown("/Host/A"));
  ASSERT_EQ(recorder.log.size(), 1u);
  EXPECT_EQ(recorder.log[0],
            "fault Probe.ShowAll [b] b references an object that no longer exists");
}

TEST_F(WorldTest, AnUnexpectedErrorIsAFaultOfThatCallOnly) {
  start("Main");
  press("Throw");
  ASSERT_EQ(recorder.log.size(), 1u);
  EXPECT_EQ(recorder.log[0], "fault Probe.Throw [] something unexpected");
  press("Mark");
  EXPECT_EQ(count("Probe.Mark"), 1);
}

TEST_F(WorldTest, ALoadTakesEffectAtTheEndOfTheFrameAndLaterStepsActOnTheOldScene) {
  start("Main");
  world.beginFrame(1.0f / 60);
  world.callByName(probe(), "LoadThenShowA");
  engine::Ref<engine::Object> a(world.findPath("/Host/A")->shared_from_this());
  EXPECT_EQ(world.sceneName(), "Main");
  EXPECT_EQ(world.pendingLoad(), "Other") << "a host sees where the reader is going";
  EXPECT_TRUE(a.get() && a.get()->active())
      << "the show after the load request acts on the old scene";
  world.endFrame();
  EXPECT_EQ(world.sceneName(), "Other");
  EXPECT_EQ(world.pendingLoad(), "");
  EXPECT_EQ(a.get(), nullptr) << "the old scene is gone, and its objects with it";
  EXPECT_NE(world.findPath("/Elsewhere"), nullptr);
}

TEST_F(WorldTest, ALoadOfAMissingSceneLeavesTheCurrentOneWhole) {
  start("Main");
  world.loadScene("Nowhere");
  world.frame(1.0f / 60);
  EXPECT_EQ(world.sceneName(), "Main");
  EXPECT_NE(world.findPath("/Host/D"), nullptr);
  EXPECT_EQ(recorder.log.back(), "load-failed Nowhere");
  EXPECT_EQ(world.pendingLoad(), "") << "a failed load is not pending any more";
}

TEST_F(WorldTest, ADelayedCallRunsAfterItsDelayAndIsDroppedByALoad) {
  const float dt = 1.0f / 60;
  start("Main");
  press("Later");
  for (int i = 0; i < 29; ++i) world.frame(dt);
  EXPECT_EQ(count("Probe.Mark"), 0) << "0.483 s after the request";
  world.frame(dt);
  EXPECT_EQ(count("Probe.Mark"), 1) << "0.5 s after the request";

  press("Later");
  press("Later");  // a second request schedules a second call
  for (int i = 0; i < 30; ++i) world.frame(dt);
  EXPECT_EQ(count("Probe.Mark"), 3);

  press("Later");
  for (int i = 0; i < 20; ++i) world.frame(dt);
  world.loadScene("Other");
  world.frame(dt);
  start("Main");
  for (int i = 0; i < 60; ++i) world.frame(dt);
  EXPECT_EQ(count("Probe.Mark"), 3) << "the load dropped the pending call";
  EXPECT_EQ(world.pendingCalls(), 0u);
}

TEST_F(WorldTest, ABehaviourUnderAHiddenObjectIsCreatedAndStartedWhenFirstShown) {
  scenes.add("Hidden", R"({"objects": [
    {"name": "Panel", "active": false, "children": [
      {"name": "Host", "behaviours": [{"class": "Probe"}]}]}]})");
  start("Hidden");
  world.frame(1.0f / 60);
  EXPECT_TRUE(journal().empty());

  world.findPath("/Panel")->setActive(true);
  EXPECT_EQ(journal(), std::vector<std::string>{"Probe.create"}) << "creation runs at once";
  world.frame(1.0f / 60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Probe.create", "Probe.start", "Probe.update"}));

  world.findPath("/Panel")->setActive(false);
  world.frame(1.0f / 60);
  world.findPath("/Panel")->setActive(true);
  world.frame(1.0f / 60);
  EXPECT_EQ(count("Probe.create"), 1);
  EXPECT_EQ(count("Probe.start"), 1);
  EXPECT_EQ(count("Probe.update"), 2) << "no update while hidden";
}

TEST_F(WorldTest, CreationStepsRunBeforeStartStepsAndStartBeforeTheFirstUpdate) {
  scenes.add("Two", R"({"objects": [{"name": "P1", "behaviours": [{"class": "Probe"}]},
                                    {"name": "P2", "behaviours": [{"class": "Probe"}]}]})");
  start("Two");
  EXPECT_EQ(journal(), (std::vector<std::string>{"Probe.create", "Probe.create"}));
  world.frame(1.0f / 60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Probe.create", "Probe.create", "Probe.start",
                                                 "Probe.start", "Probe.update", "Probe.update"}));
}

// The per-frame steps of one class run as one loop; within it each behaviour still takes its
// own step: one hidden by an earlier step of the frame misses it, and one that faults ends only
// its own.
TEST_F(WorldTest, EachPerFrameStepStandsAloneWithinItsClass) {
  scenes.add("Steps", R"({"objects": [
    {"name": "One", "behaviours": [{"class": "Stepper", "fields": {"note": "one"}}]},
    {"name": "Hider", "behaviours": [{"class": "Stepper", "slots": {"target": "/Group"},
                                      "fields": {"note": "hide"}}]},
    {"name": "Group", "children": [
      {"name": "Inner", "behaviours": [{"class": "Stepper", "fields": {"note": "inner"}}]}]},
    {"name": "Probe", "behaviours": [{"class": "Probe"}]},
    {"name": "Failing", "behaviours": [{"class": "Stepper", "fields": {"note": "fail"}}]},
    {"name": "Last", "behaviours": [{"class": "Stepper", "fields": {"note": "last"}}]}]})");
  start("Steps");
  world.frame(1.0f / 60);
  const std::vector<std::string> steps{"Stepper.update one", "Stepper.update hide",
                                       "Stepper.update fail", "Stepper.update last"};
  std::vector<std::string> stepped;
  std::copy_if(journal().begin(), journal().end(), std::back_inserter(stepped),
               [](const std::string& e) { return e.starts_with("Stepper."); });
  EXPECT_EQ(stepped, steps);
  EXPECT_EQ(count("Probe.update"), 1);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"fault Stepper.update [] failed on purpose"}));

  journal().clear();
  world.findPath("/Group")->setActive(true);  // shown again, and hidden again by the step
  world.frame(1.0f / 60);
  EXPECT_EQ(count("Stepper.update inner"), 0);
  EXPECT_EQ(count("Stepper.update last"), 1);
}

TEST_F(WorldTest, AnObjectMarkedToSurviveOutlivesLoadsAndRemovalsHappenAtTheEndOfTheFrame) {
  scenes.add("Keep", R"({"objects": [{"name": "Holder", "behaviours": [{"class": "Keeper"}]},
                                     {"name": "Plain"}]})");
  start("Keep");
  world.loadScene("Other");
  world.frame(1.0f / 60);
  EXPECT_NE(world.findPath("/Holder"), nullptr);
  EXPECT_EQ(world.findPath("/Plain"), nullptr);

  world.beginFrame(1.0f / 60);
  world.removeAtEndOfFrame(*world.findPath("/Holder"));
  EXPECT_NE(world.findPath("/Holder"), nullptr);
  world.endFrame();
  EXPECT_EQ(world.findPath("/Holder"), nullptr);
  EXPECT_EQ(recorder.log.back(), "removed /Holder");
}

// A kept object below another leaves its parent only when the creation walk is over: moving it
// at once skipped its next sibling, and left it a path and a parent pointer into the old scene
// that the next load freed.
TEST_F(WorldTest, AKeptObjectBelowAnotherBecomesARootAfterTheWalkAndOutlivesTwoLoads) {
  scenes.add("Nested", R"({"objects": [{"name": "Canvas", "children": [
    {"name": "Holder", "behaviours": [{"class": "Keeper"}], "children": [{"name": "Inner"}]},
    {"name": "Sibling", "behaviours": [{"class": "Probe"}]}]}]})");
  start("Nested");
  EXPECT_EQ(journal(), std::vector<std::string>{"Probe.create"}) << "the sibling was created";
  engine::Object* holder = world.findPath("/Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(world.findPath("/Canvas/Holder"), nullptr);
  EXPECT_EQ(holder->parent(), nullptr);
  EXPECT_EQ(holder->path(), "/Holder");
  EXPECT_EQ(world.findPath("/Holder/Inner"), holder->children().at(0).get());
  world.frame(1.0f / 60);
  EXPECT_EQ(count("Probe.start"), 1);

  for (const char* next : {"Other", "Main"}) {
    SCOPED_TRACE(next);
    world.loadScene(next);
    world.frame(1.0f / 60);
    EXPECT_EQ(world.sceneName(), next);
    EXPECT_EQ(world.findPath("/Canvas"), nullptr);
    EXPECT_EQ(world.findPath("/Holder"), holder) << "the same object, kept";
    EXPECT_EQ(holder->path(), "/Holder");
    EXPECT_TRUE(holder->shown());
    EXPECT_EQ(holder->children().at(0)->path(), "/Holder/Inner");
  }
  int roots = 0;
  for (const auto& r : world.roots()) roots += r->name() == "Holder";
  EXPECT_EQ(roots, 1);
}

TEST_F(WorldTest, AnimationsReachOperationsThatControlsCannot) {
  scenes.add("Anim", R"({"objects": [{"name": "Host", "behaviours": [{"class": "Probe"}],
    "animator": {"length": 0.1, "events": [{"time": 0.05, "call": "Probe.Hidden"}]}}]})");
  start("Anim");
  for (int i = 0; i < 2; ++i) world.frame(1.0f / 60);
  EXPECT_EQ(count("Probe.Hidden"), 0) << "the clip has not reached the event yet";
  for (int i = 0; i < 10; ++i) world.frame(1.0f / 60);
  EXPECT_EQ(count("Probe.Hidden"), 1) << "the event fires once as the clip passes it";

  // A control bound to the same operation is refused when the scene is read, a public one not.
  const auto withButton = [](const char* op) {
    return std::string(R"({"objects": [{"name": "Host", "behaviours": [{"class": "Probe"}],
      "button": [")") +
           op + R"("]}]})";
  };
  EXPECT_NO_THROW(engine::parseScene(withButton("Probe.Mark"), "B.json", "B", {}));
  try {
    engine::parseScene(withButton("Probe.Hidden"), "B.json", "B", {});
    ADD_FAILURE() << "a control reached an operation only animations may call";
  } catch (const engine::SceneFileError& e) {
    EXPECT_STREQ(e.what(),
                 "B.json: /objects/0/button/0: Probe.Hidden is not public: only animations may "
                 "call it");
  }
}

}  // namespace
