// Not a check: a tool for reviewing the renderer by eye. With ORRERY_SHOTS set to a folder, it
// renders every scene of the content as loaded (and the model views named below) at 1280x720
// and 720x1280, and every picture of content/pictures.json, to PNG files there. Maps come from
// ORRERY_ASSETS when set. Without ORRERY_SHOTS it skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/scene_file.hpp"
#include "gl_context.hpp"
#include "render/image.hpp"
#include "render/picture_table.hpp"
#include "render_support.hpp"

namespace {

struct ModelView {
  const char* scene;
  const char* name;
  std::vector<const char*> show;  // objects shown, with their parents
  std::vector<const char*> hide;
};

const ModelView kViews[] = {
    {"PlanetInside",
     "earth-surface",
     {"/Models/Surfaces/earthround", "/Sunlight"},
     {"/Models/planetModel"}},
    {"PlanetInside",
     "saturn-surface",
     {"/Models/Surfaces/saturnRound", "/Sunlight"},
     {"/Models/planetModel"}},
    {"PlanetInside",
     "jupiter-surface",
     {"/Models/Surfaces/jupiterRound", "/Sunlight"},
     {"/Models/planetModel"}},
    {"PlanetInside",
     "mars-surface",
     {"/Models/Surfaces/marsRound", "/Sunlight"},
     {"/Models/planetModel"}},
    {"PlanetInside",
     "earth-interior",
     {"/Models/Interiors/earthInside", "/Sunlight"},
     {"/Models/planetModel"}},
    {"PlanetInside",
     "jupiter-interior",
     {"/Models/Interiors/jupiterInside", "/Sunlight"},
     {"/Models/planetModel"}},
    {"PlanetInside", "planets-row", {"/Models/planetModel", "/Sunlight"}, {}},
    {"SolarSystem", "solar-system", {"/SolarSystemModel"}, {}},
    {"smallBodiesF", "small-bodies", {"/smallBodiesObjects"}, {"/Surfaces"}},
    {"smallBodiesF", "comet", {"/Surfaces/cometsRound"}, {"/smallBodiesObjects"}},
    {"smallBodiesF", "asteroid", {"/Surfaces/asteroidsRound"}, {"/smallBodiesObjects"}},
    {"smallBodiesF", "pluto-interior", {"/Interiors/plutoInside"}, {"/smallBodiesObjects"}},
    {"MoonsAll", "moons", {"/moonAll"}, {"/MoonObjects"}},
    {"RegionMainMesket", "regions", {"/regionSolarSystem"}, {"/belt"}},
};

void show(engine::World& world, const char* path, bool on) {
  engine::Object* o = world.findPath(path);
  if (!o) {
    ADD_FAILURE() << "no object " << path;
    return;
  }
  o->setActive(on);
  if (on) {
    for (engine::Object* p = o->parent(); p; p = p->parent()) p->setActive(true);
  }
}

void save(render::Renderer& r, const std::filesystem::path& file) {
  render::Image image;
  image.rgba = r.readPixels(image.width, image.height);
  std::string error;
  EXPECT_TRUE(render::writePng(file, image, error)) << error;
}

TEST(Shots, ScenesAndPicturesOfTheContent) {
  const char* out = std::getenv("ORRERY_SHOTS");
  if (!out) GTEST_SKIP() << "set ORRERY_SHOTS to a folder to render the content's scenes there";
  RENDER_TEST_NEEDS_GL();
  const std::filesystem::path folder(out);
  std::filesystem::create_directories(folder);
  const char* assets = std::getenv("ORRERY_ASSETS");
  render_test::TestRenderer r(ORRERY_CONTENT_DIR, assets ? assets : "");
  engine::SceneLibrary library(ORRERY_CONTENT_DIR);
  const char* only = std::getenv("ORRERY_SHOTS_ONLY");

  // A few frames for the start steps, then what the view shows, then the picture.
  const auto shoot = [&](engine::World& world, const std::string& name, const ModelView* view) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
      world.setScreenSize({static_cast<float>(w), static_cast<float>(h)});
      for (int i = 0; i < 3; ++i) world.frame(1.0f / 60.0f);
      if (view) {
        for (const char* p : view->hide) show(world, p, false);
        for (const char* p : view->show) show(world, p, true);
        world.frame(1.0f / 60.0f);
      }
      r->prepare(world);
      r->beginFrame(w, h);
      r->drawScene(world);
      r->endFrame();
      save(*r, folder / (name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
    }
  };

  for (const std::string& scene : library.sceneNames()) {
    if (only && scene.find(only) == std::string::npos) continue;
    engine::Platform platform;
    engine::Observer observer;
    engine::World world(platform, observer, &library);
    world.replaceScene(*library.load(scene));
    shoot(world, scene, nullptr);
  }
  for (const ModelView& v : kViews) {
    if (only && std::string(v.name).find(only) == std::string::npos) continue;
    engine::Platform platform;
    engine::Observer observer;
    engine::World world(platform, observer, &library);
    world.replaceScene(*library.load(v.scene));
    shoot(world, std::string("view-") + v.name, &v);
  }
  // Every picture of the table, letterboxed on a landscape screen.
  render::PictureTable table;
  std::string error;
  table.load(std::filesystem::path(ORRERY_CONTENT_DIR) / "pictures.json", error);
  std::string objects;
  for (const std::string& name : table.names()) {
    if (only && name.find(only) == std::string::npos) continue;
    objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + name +
               R"(", "image": ")" + name + R"("})";
  }
  if (!objects.empty()) {
    render_test::TestWorld pictures(objects);
    r->prepare(*pictures);
    for (const std::string& name : table.names()) {
      if (only && name.find(only) == std::string::npos) continue;
      r->beginFrame(1280, 720);
      r->picture(name, {0, 0, 1280, 720}, render::hex(0xFFFFFF), false);
      r->endFrame();
      save(*r, folder / ("picture-" + name + ".png"));
    }
  }

  // The interface primitives: panels, every icon, round pictures, text with an outline.
  if (!only) {
    render_test::TestWorld ui(R"({"name": "cam", "position": [0, 0, -10], "camera": {"main": true}},
      {"name": "a", "image": "thumb-earth"}, {"name": "b", "image": "thumb-saturn"})");
    r->prepare(*ui);
    r->beginFrame(1280, 720);
    r->drawScene(*ui);
    r->panel({40, 40, 560, 640}, 16, render::hex(0x0E1430, 0.85f), render::hex(0xFFFFFF, 0.12f),
             1.0f, 24.0f);
    const std::vector<std::string_view> icons{
        "close",   "back",         "home",    "cube",     "frame",        "music-on",   "music-off",
        "star",    "share",        "explore", "settings", "topics",       "one-by-one", "open",
        "chevron", "solar-system", "planets", "moons",    "small-bodies", "regions",    "sun"};
    for (std::size_t i = 0; i < icons.size(); ++i) {
      const float x = 70.0f + static_cast<float>(i % 7) * 74.0f;
      const float y = 560.0f - static_cast<float>(i / 7) * 74.0f;
      r->panel({x - 6, y - 6, 60, 60}, 30, render::hex(0x4FD1FF, 0.15f),
               render::hex(0x4FD1FF, 0.6f), 1.5f, 0.0f);
      r->icon(icons[i], {x, y, 48, 48}, render::hex(0xFFFFFF));
    }
    r->icon("planets", {640, 420, 240, 240}, render::hex(0xFFB547));
    r->picture("thumb-earth", {660, 200, 160, 160}, render::hex(0xFFFFFF), true, true);
    r->picture("thumb-saturn", {860, 200, 160, 160}, render::hex(0xFFFFFF), true, true);
    text::Block block;
    for (int i = 0; i < 12; ++i) {
      block.glyphs.push_back({static_cast<char32_t>('A' + i), text::Face::Regular, 26.0f,
                              static_cast<float>(i) * 20.0f, 26.0f});
    }
    r->text(block, 80, 300, render::hex(0xFFFFFF), render::hex(0x000000, 0.8f), 2.0f);
    r->endFrame();
    save(*r, folder / "ui-1280x720.png");
  }
  for (const auto& w : r.warnings) std::printf("warning: %s\n", w.c_str());
}

}  // namespace
