// The small copies of a scene's maps a page draws its first screen with: which maps a scene
// takes, and the copies' sizes and kinds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "image.hpp"
#include "small_maps.hpp"

namespace {

using nlohmann::json;

TEST(SmallMaps, AScenesMapsAreThoseOfTheMaterialsItsModelsName) {
  const json materials = json::parse(R"({
    "earth": {"map": "earth", "night": "earth-night", "clouds": "earth-clouds"},
    "earth-surface": {"map": "earth", "night": "earth-night"},
    "moon": {"map": "moon", "normal": "moon-normal"},
    "saturn": {"map": "saturn", "ring": {"inner": 1.2, "outer": 2.2, "map": "saturn-rings"}},
    "sun": {"color": "#FFB547"},
    "odd": {"map": 3}
  })");
  struct Case {
    const char* scene;
    std::vector<std::string> maps;
  };
  const Case cases[] = {
      // Nested objects, each material once, each map once, in the order first named.
      {R"({"objects": [{"model": {"mesh": "sphere", "material": "earth"}},
          {"children": [{"model": {"material": "moon"}}, {"model": {"material": "earth-surface"}}]}]})",
       {"earth", "earth-night", "earth-clouds", "moon", "moon-normal"}},
      {R"({"objects": [{"model": {"material": "saturn"}}]})", {"saturn", "saturn-rings"}},
      // A material without maps, one the table lacks, a value that is no name: nothing.
      {R"({"objects": [{"model": {"material": "sun"}}, {"model": {"material": "pluto"}},
          {"model": {"material": 7}}, {"model": {"material": "odd"}}]})",
       {}},
      {R"([])", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(assets::mapsOfScene(json::parse(c.scene), materials), c.maps) << c.scene;
  }
  EXPECT_TRUE(assets::mapsOfScene(json::parse(cases[0].scene), json::array()).empty());
}

TEST(SmallMaps, CopiesAreAtMostTheWidthAskedAndKeepTheirKind) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "orrery-small-maps-test";
  fs::remove_all(dir);
  fs::create_directories(dir / "maps");
  assets::writeJpeg(assets::Image(2048, 1024, 3), dir / "maps" / "earth.jpg", 90);
  assets::writePng(assets::Image(1024, 512, 4), dir / "maps" / "earth-clouds.png");
  assets::writePng(assets::Image(256, 128, 4), dir / "maps" / "moon-normal.png");

  const auto missing = assets::writeSmallMaps({"earth", "earth-clouds", "moon-normal", "moon"},
                                              dir / "maps", dir / "small", 512);
  EXPECT_EQ(missing, std::vector<std::string>{"moon"});
  struct Case {
    const char* file;
    int width, height;
  };
  for (const Case& c : {Case{"earth.jpg", 512, 256}, Case{"earth-clouds.png", 256, 128},
                        Case{"moon-normal.png", 256, 128}}) {
    ASSERT_TRUE(fs::exists(dir / "small" / c.file)) << c.file;
    const assets::Image image = assets::loadImage(dir / "small" / c.file, 4);
    EXPECT_EQ(image.width, c.width) << c.file;
    EXPECT_EQ(image.height, c.height) << c.file;
  }
  EXPECT_FALSE(fs::exists(dir / "small" / "moon.jpg"));
  EXPECT_FALSE(fs::exists(dir / "small" / "earth.png"));
  fs::remove_all(dir);
}

}  // namespace
