// The material and picture tables against the content: every material and picture a scene
// names has its record, and each record holds what its mesh needs. No GL needed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/binding.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "render/icons.hpp"
#include "render/material.hpp"
#include "render/picture_table.hpp"

namespace {

const std::filesystem::path kContent(ORRERY_CONTENT_DIR);

// What the content's scenes ask of the renderer: the meshes each material is drawn as, and the
// pictures, from image parts and picture slots alike.
struct ContentUse {
  std::map<std::string, std::set<std::string>> meshesOf;  // by material
  std::set<std::string> pictures;
};

const ContentUse& contentUse() {
  static const ContentUse use = [] {
    ContentUse u;
    engine::SceneLibrary library(kContent);
    for (const std::string& scene : library.sceneNames()) {
      engine::Platform platform;
      engine::Observer observer;
      engine::World world(platform, observer, &library);
      world.replaceScene(*library.load(scene));
      world.forEachObject([&](engine::Object& o) {
        if (o.model) u.meshesOf[o.model->material].insert(o.model->mesh);
        if (o.image) u.pictures.insert(o.image->picture);
        for (const auto& b : o.behaviours()) {
          for (const engine::SlotInfo& slot : b->classInfo().slots) {
            if (slot.kind == engine::SlotKind::Picture) u.pictures.insert(slot.picture(*b).value());
          }
        }
      });
    }
    return u;
  }();
  return use;
}

TEST(MaterialTable, HasARecordForEveryMaterialTheScenesNameAndReadsWithoutFault) {
  render::MaterialTable table;
  std::string error;
  ASSERT_TRUE(table.load(kContent / "materials.json", error)) << error;
  ASSERT_FALSE(contentUse().meshesOf.empty());
  for (const auto& [name, meshes] : contentUse().meshesOf) {
    const render::Material* m = table.find(name);
    ASSERT_NE(m, nullptr) << "no record for material " << name;
    for (const std::string& mesh : meshes) {
      if (mesh == "cutaway-sphere") {
        EXPECT_FALSE(m->layers.empty()) << name << " is cut away and has no layers";
      }
      if (mesh == "ringed-sphere" || (mesh == "ring" && m->particles == 0)) {
        EXPECT_GT(m->ringOuter, m->ringInner) << name << " is drawn with a ring and has none";
      }
      if (mesh == "shell") {
        EXPECT_GT(m->particles, 0) << name << " is a cloud of nothing";
      }
      if (mesh == "sphere" || mesh == "asteroid" || mesh == "comet" || mesh == "ringed-sphere") {
        EXPECT_FALSE(m->map.empty() && m->emissive == 0.0f) << name << " names no map";
      }
    }
    for (std::size_t i = 1; i < m->layers.size(); ++i) {
      EXPECT_GT(m->layers[i].radius, m->layers[i - 1].radius) << name;
    }
    if (!m->layers.empty()) {
      EXPECT_FLOAT_EQ(m->layers.back().radius, 1.0f) << name;
    }
  }
}

TEST(MaterialTable, ReportsAFaultyRecordByPlaceAndKeepsTheOthers) {
  render::MaterialTable table;
  std::string error;
  EXPECT_FALSE(table.loadText(R"({"good": {"color": "#808080"},
    "bad": {"color": "grey"}, "worse": {"layers": [{"radius": 0.5}, {"radius": 0.4}]},
    "odd": {"colour": "#808080"}})",
                              "materials.json", error));
  EXPECT_NE(table.find("good"), nullptr);
  EXPECT_EQ(table.find("bad"), nullptr);
  EXPECT_NE(error.find("materials.json: /bad/color: a colour is \"#RRGGBB\""), std::string::npos)
      << error;
  EXPECT_NE(error.find("/worse/layers/1: layers go outwards"), std::string::npos) << error;
  EXPECT_NE(error.find("/odd/colour: unknown key"), std::string::npos) << error;
  EXPECT_FALSE(table.loadText("{not json", "materials.json", error));
  EXPECT_EQ(error, "materials.json: not a JSON object");
}

TEST(PictureTable, HasAStillForEveryPictureTheScenesShow) {
  render::PictureTable pictures;
  render::MaterialTable materials;
  std::string error;
  ASSERT_TRUE(pictures.load(kContent / "pictures.json", error)) << error;
  ASSERT_TRUE(materials.load(kContent / "materials.json", error)) << error;
  const render::IconAtlas icons = render::makeIconAtlas();
  std::size_t shown = 0;
  for (const std::string& name : contentUse().pictures) {
    // Icons and the styles of buttons and panels are drawn, not pictures.
    if (name.empty() || icons.find(name) || name == "button" || name == "panel-glass") continue;
    ++shown;
    const render::Still* s = pictures.find(name);
    ASSERT_NE(s, nullptr) << "no still for picture " << name;
    EXPECT_FALSE(s->caption.empty()) << name;
    for (const render::StillBody& b : s->bodies) {
      EXPECT_NE(materials.find(b.material), nullptr) << name << ": material " << b.material;
    }
  }
  EXPECT_GT(shown, 30u);
  for (const std::string& name : contentUse().pictures) {
    if (name.rfind("icon-", 0) == 0) {
      EXPECT_NE(icons.find(name), nullptr) << "no icon " << name;
    }
  }
}

}  // namespace
