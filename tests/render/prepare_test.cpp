// A prepared scene draws its frames without making any GL object or uploading any image: every
// mesh, map and picture is made in prepare(), never on a first drawn frame.
#include <gtest/gtest.h>

#include "engine/scene_file.hpp"
#include "gl_context.hpp"
#include "render_support.hpp"

namespace {

using render::hex;

void drawFrame(render::Renderer& r, engine::World& world,
               const std::vector<std::string>& pictures) {
  r.beginFrame(640, 360);
  r.drawScene(world);
  r.panel({20, 20, 200, 100}, 12, hex(0x0E1430, 0.85f), hex(0xFFFFFF, 0.12f), 1.0f, 12.0f);
  r.icon("close", {240, 20, 48, 48}, hex(0xFFFFFF));
  float x = 300.0f;
  for (const std::string& name : pictures) {
    r.picture(name, {x, 20, 64, 64}, hex(0xFFFFFF), true, true);
    x += 10.0f;
  }
  text::Block block;
  block.glyphs.push_back({U'O', text::Face::Bold, 20.0f, 0.0f, 20.0f});
  r.text(block, 20, 200, hex(0xFFFFFF), hex(0x000000), 1.0f);
  r.endFrame();
}

// Each scene of the content, as loaded and with every one of its models shown.
TEST(Prepare, MakesEverythingTheFramesOfAContentSceneDraw) {
  RENDER_TEST_NEEDS_GL();
  engine::SceneLibrary library(ORRERY_CONTENT_DIR);
  render_test::TestRenderer r(ORRERY_CONTENT_DIR);
  for (const char* scene : {"PlanetsFull", "smallBodiesF", "RegionMainMesket", "StarScene"}) {
    engine::Platform platform;
    engine::Observer observer;
    engine::World world(platform, observer, &library);
    world.replaceScene(*library.load(scene));
    std::vector<std::string> pictures;
    world.forEachObject([&](engine::Object& o) {
      if (o.image && r->hasPicture(o.image->picture)) pictures.push_back(o.image->picture);
    });
    r->prepare(world);
    // Hidden models too: the screens show them later without another preparation.
    world.forEachObject([](engine::Object& o) {
      if (o.model) {
        for (engine::Object* a = &o; a; a = a->parent()) a->setActive(true);
      }
    });
    const render::Stats before = r->stats();
    for (int i = 0; i < 3; ++i) drawFrame(*r, world, pictures);
    const render::Stats after = r->stats();
    EXPECT_EQ(after.glObjects, before.glObjects) << scene << ": GL objects made while drawing";
    EXPECT_EQ(after.textureUploads, before.textureUploads) << scene << ": images uploaded";
    EXPECT_LE(after.interfaceDrawCalls, 1 + static_cast<int>(pictures.size()))
        << scene << ": the interface is batched";
    for (const std::string& w : r.warnings) {
      EXPECT_EQ(w.find("not prepared"), std::string::npos) << scene << ": " << w;
    }
  }
}

}  // namespace
