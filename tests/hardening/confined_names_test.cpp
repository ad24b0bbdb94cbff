// A name from content (a picture, a map, a track) is read inside the folder it belongs to and
// nowhere else, however it is spelt, even where what it reaches out to is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content_path.hpp"
#include "render/image.hpp"
#include "support/drive.hpp"

namespace {

namespace fs = std::filesystem;

struct NameCase {
  std::string name;
  bool inside;
};

const NameCase kNames[] = {
    {"earth", true},
    {"moons/io", true},
    {"./earth", true},
    {"../secret", false},
    {"../../../../elsewhere/secret", false},
    {"moons/../../secret", false},
    {"/etc/secret", false},
    {"..", false},
    {"", false},
    {"moons\\..\\..\\secret", false},
    {std::string("earth\0/../../secret", 19), false},
};

TEST(ConfinedNames, APictureOrMapIsFoundInsideItsFolderOnly) {
  testing_support::TempDir dir;
  // maps/ holds earth and moons/io; what lies beside maps/ and above it must stay unread.
  for (const char* file : {"maps/earth.png", "maps/moons/io.png", "secret.png", "maps/secret.png"})
    dir.write(file, "png");
  const fs::path maps = fs::path(dir.path()) / "maps" / "moons";
  for (const auto& c : kNames) {
    SCOPED_TRACE(c.name.c_str());
    EXPECT_EQ(engine::staysInside(c.name), c.inside);
    const fs::path found = render::findImage(maps, c.name);
    if (!c.inside) {
      EXPECT_TRUE(found.empty()) << found;
    } else if (!found.empty()) {
      const auto rel = fs::relative(fs::weakly_canonical(found), fs::weakly_canonical(maps));
      EXPECT_NE(rel.begin()->string(), "..") << found << " is outside " << maps;
    }
  }
  EXPECT_FALSE(render::findImage(fs::path(dir.path()) / "maps", "earth").empty());
  EXPECT_FALSE(render::findImage(fs::path(dir.path()) / "maps", "moons/io").empty());
}

TEST(ConfinedNames, ATrackIsAPlainFileNameOfTheMusicFolder) {
  testing_support::TempDir dir;
  for (const char* file : {"music/hum.ogg", "music/sub/deep.ogg", "hum.ogg", "music/tune.wav"})
    dir.write(file, "ogg");
  const fs::path music = fs::path(dir.path()) / "music";
  EXPECT_EQ(engine::findTrack(music, "hum"), music / "hum.ogg");
  EXPECT_EQ(engine::findTrack(music, "tune"), music / "tune.wav");
  for (const char* name : {"../hum", "sub/deep", "/hum", ".", "..", "", "none"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(engine::findTrack(music, name).empty());
  }
}

}  // namespace
