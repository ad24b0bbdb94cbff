// The extract is all the renderer's GL parts learn of a scene: a model, light or picture it
// leaves out is never drawn or never prepared, and one it keeps that the world hides is drawn
// where nothing should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/binding.hpp"
#include "engine/object.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "gl_context.hpp"
#include "render/scene_extract.hpp"
#include "render_support.hpp"

namespace {

using render::ExtractWhat;
using render::SceneExtract;
using render_test::TestRenderer;
using render_test::TestWorld;

// Every scene of the content: the preparation's extract holds every model (shown or not, in
// scene order), each image part's picture with whether it shows, and every picture a
// behaviour's slot names; a frame's holds the shown models and lights only.
TEST(SceneExtract, HoldsWhatEachContentSceneDrawsAndMayShow) {
  engine::SceneLibrary library(ORRERY_CONTENT_DIR);
  const std::vector<std::string> scenes = library.sceneNames();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    engine::Platform platform;
    engine::Observer observer;
    engine::World world(platform, observer, &library);
    world.replaceScene(*library.load(scene));
    std::vector<std::pair<std::string, bool>> models;
    std::set<std::pair<std::string, bool>> images;
    std::set<std::string> slots;
    int shownModels = 0, shownLights = 0, lights = 0;
    world.forEachObject([&](engine::Object& o) {
      if (o.model) {
        models.emplace_back(o.model->mesh + "/" + o.model->material, o.shown());
        shownModels += o.shown() ? 1 : 0;
      }
      if (o.light) {
        ++lights;
        shownLights += o.shown() ? 1 : 0;
      }
      if (o.image) images.emplace(o.image->picture, o.shown());
      for (const auto& b : o.behaviours()) {
        for (const engine::SlotInfo& slot : b->classInfo().slots) {
          if (slot.kind == engine::SlotKind::Picture) slots.insert(slot.picture(*b).value());
        }
      }
    });

    SceneExtract prepared;
    render::extractScene(world, ExtractWhat::Pictures, prepared);
    std::vector<std::pair<std::string, bool>> gotModels;
    for (const render::ExtractModel& m : prepared.models) {
      gotModels.emplace_back(std::string(m.mesh) + "/" + std::string(m.material), m.shown);
      EXPECT_FALSE(render::extractPath(m).empty()) << scene;
    }
    EXPECT_EQ(gotModels, models) << scene;
    EXPECT_EQ(prepared.shownLights, shownLights) << scene;
    EXPECT_EQ(prepared.allLights, lights) << scene;
    EXPECT_EQ(prepared.camera.has_value(), world.mainCamera() != nullptr) << scene;
    std::set<std::pair<std::string, bool>> gotImages;
    std::set<std::string> gotSlots;
    for (const render::ExtractPicture& p : prepared.pictures) {
      if (images.count({p.name, p.shown})) gotImages.emplace(p.name, p.shown);
      if (!p.shown) gotSlots.insert(p.name);
    }
    EXPECT_EQ(gotImages, images) << scene;
    for (const std::string& name : slots) {
      EXPECT_TRUE(gotSlots.count(name)) << scene << ": the slot's picture " << name;
    }

    SceneExtract frame;
    render::extractScene(world, ExtractWhat::Draw, frame);
    EXPECT_EQ(static_cast<int>(frame.models.size()), shownModels) << scene;
    for (const render::ExtractModel& m : frame.models) EXPECT_TRUE(m.shown) << scene;
    EXPECT_EQ(static_cast<int>(frame.lights.size()), shownLights) << scene;
    EXPECT_TRUE(frame.pictures.empty()) << scene << ": a frame draws no picture of the world";
  }
}

// One world, changed as a press would change it, and extracted again into the same storage:
// nothing of the last extract stays behind.
TEST(SceneExtract, FollowsTheWorldFromOneExtractToTheNext) {
  TestWorld world(R"({"name": "cam", "position": [0, 0, -10], "camera": {"main": true}},
    {"name": "sun", "rotation": [0, 0.7071068, 0, 0.7071068], "light": {"kind": "directional"}},
    {"name": "lamp", "active": false, "position": [3, 0, 0], "light": {"kind": "point"}},
    {"name": "group", "active": false, "children": [
      {"name": "ball", "position": [1, 2, 3], "model": {"mesh": "sphere", "material": "earth"}}]},
    {"name": "rock", "model": {"mesh": "asteroid", "material": "rock"}})");
  struct Case {
    const char* step;
    const char* show;  // the object shown before the extract, or ""
    int models, lights;
  };
  const Case cases[] = {
      {"as loaded", "", 1, 1},
      {"the group shown", "/group", 2, 1},
      {"the lamp shown", "/lamp", 2, 2},
  };
  SceneExtract frame;
  for (const Case& c : cases) {
    if (*c.show) world->findPath(c.show)->setActive(true);
    render::extractScene(*world, ExtractWhat::Draw, frame);
    EXPECT_EQ(static_cast<int>(frame.models.size()), c.models) << c.step;
    EXPECT_EQ(static_cast<int>(frame.lights.size()), c.lights) << c.step;
    ASSERT_TRUE(frame.camera) << c.step;
    EXPECT_NEAR(frame.camera->position.z, -10.0f, 1e-5f) << c.step;
  }
  // The directional light travels along its forward axis (turned to world +x): the extract
  // gives the way towards it, -x; the point light gives its place.
  ASSERT_EQ(frame.lights.size(), 2u);
  EXPECT_NEAR(frame.lights[0].where.x, -1.0f, 1e-4f);
  EXPECT_EQ(frame.lights[0].where.w, 0.0f);
  EXPECT_NEAR(frame.lights[1].where.x, 3.0f, 1e-5f);
  EXPECT_EQ(frame.lights[1].where.w, 1.0f);
  // The ball, in scene order before the rock, placed where its object is.
  ASSERT_EQ(frame.models.size(), 2u);
  EXPECT_EQ(frame.models[0].mesh, "sphere");
  EXPECT_NEAR(frame.models[0].world[3].y, 2.0f, 1e-5f);
  EXPECT_EQ(render::extractPath(frame.models[0]), "/group/ball");
}

// Two renderers in one process count what each makes, not what the other does.
TEST(SceneExtract, EachRendererCountsWhatItMakes) {
  RENDER_TEST_NEEDS_GL();
  TestWorld world(R"({"name": "cam", "position": [0, 0, -10], "camera": {"main": true}},
    {"name": "ball", "scale": 4, "model": {"mesh": "sphere", "material": "earth"}})");
  TestRenderer busy(ORRERY_CONTENT_DIR);
  TestRenderer idle(ORRERY_CONTENT_DIR);
  const render::Stats before = idle->stats();
  busy->prepare(*world);
  (void)busy.frame(*world, 320, 180);
  EXPECT_GT(busy->stats().glObjects, before.glObjects);
  EXPECT_GT(busy->stats().textureUploads, 0u);
  EXPECT_EQ(idle->stats().glObjects, before.glObjects) << "the other renderer's objects counted";
  EXPECT_EQ(idle->stats().textureUploads, before.textureUploads);
  EXPECT_EQ(idle->stats().programs, before.programs);
}

}  // namespace
