// What stands where a reader expects a file is not always one: a pipe (which a blocking open
// would wait on forever), a folder, a device (a file of zeros without end), or a file larger
// than such a file can be. Every reader refuses each by name, at once, in one line that names
// the file; none blocks, none reads it whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/drive/driver.hpp"
#include "engine/file_io.hpp"
#include "platform/common/settings_file.hpp"
#include "render/disk_cache.hpp"
#include "render/image.hpp"
#include "support/drive.hpp"
#include "text/text.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::DriveOptions;
using testing_support::TempDir;

enum class Special { pipe, folder, device, tooLarge };

struct SpecialCase {
  const char* name;
  Special kind;
  const char* said;  // what the message says of it
};

const SpecialCase kSpecials[] = {
    {"a pipe", Special::pipe, "is a pipe, not a file"},
    {"a folder", Special::folder, "is a folder, not a file"},
    // A link to /dev/zero: a device that reads forever, made without privileges.
    {"a device", Special::device, "is a device, not a file"},
    {"a file past its cap", Special::tooLarge, "the file is larger than"},
};

// Puts `kind` at `file`; a file past `cap` is sparse, so it costs no disk.
void make(Special kind, const fs::path& file, std::size_t cap) {
  fs::create_directories(file.parent_path());
  switch (kind) {
    case Special::pipe:
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case Special::folder:
      fs::create_directory(file);
      break;
    case Special::device:
      fs::create_symlink("/dev/zero", file);
      break;
    case Special::tooLarge:
      std::ofstream(file) << "{";
      fs::resize_file(file, cap + 1);
      break;
  }
}

// A reader of the app: where it reads (inside `dir`), the cap of what it reads, and what it
// says when it cannot.
struct Reader {
  const char* name;
  const char* file;
  std::size_t cap;
  std::function<std::string(const TempDir& dir)> read;
};

std::string startScene(const TempDir& content, const std::string& scene) {
  DriveOptions options;
  options.content = content.path();
  const auto r = testing_support::drive("start " + scene + "\n", options);
  EXPECT_EQ(r.status, 2) << r.err;
  return r.err;
}

const Reader kReaders[] = {
    {"scene", "scenes/S.json", engine::file_cap::kJson,
     [](const TempDir& dir) { return startScene(dir, "S"); }},
    {"template", "templates/T.json", engine::file_cap::kJson,
     [](const TempDir& dir) {
       dir.write("scenes/S.json", R"({"objects": [{"use": "T"}]})");
       return startScene(dir, "S");
     }},
    {"text", "texts/p.md", engine::file_cap::kText,
     [](const TempDir& dir) {
       dir.write("scenes/S.json", R"({"objects": [{"name": "A", "text": {"file": "p.md"}}]})");
       return startScene(dir, "S");
     }},
    {"script", "script.drive", engine::file_cap::kScript,
     [](const TempDir& dir) {
       const std::string script = dir.file("script.drive");
       const char* argv[] = {script.c_str()};
       testing::internal::CaptureStderr();
       const int status =
           drive::driveMain(1, const_cast<char**>(argv), fs::path(ORRERY_CONTENT_DIR));
       const std::string err = testing::internal::GetCapturedStderr();
       EXPECT_EQ(status, 2) << err;
       return err;
     }},
    {"settings", "settings.json", engine::file_cap::kSettings,
     [](const TempDir& dir) {
       std::string said;
       platform::SettingsFile settings(dir.file("settings.json"),
                                       [&](const std::string& m) { said += m + "\n"; });
       EXPECT_TRUE(settings.values().empty());
       return said;
     }},
    {"font", "fonts/ui-regular.ttf", engine::file_cap::kFont,
     [](const TempDir& dir) {
       std::string error;
       EXPECT_EQ(text::Font::load(dir.file("fonts/ui-regular.ttf"), error), nullptr);
       return error;
     }},
    {"map", "maps/earth.png", engine::file_cap::kImage,
     [](const TempDir& dir) {
       render::Image image;
       std::string error;
       EXPECT_FALSE(render::readImage(dir.file("maps/earth.png"), image, error));
       return error;
     }},
};

TEST(SpecialFiles, EveryReaderRefusesWhatIsNotAFileByNameAtOnce) {
  for (const auto& reader : kReaders) {
    for (const auto& special : kSpecials) {
      SCOPED_TRACE(std::string(reader.name) + " that is " + special.name);
      TempDir dir;
      make(special.kind, dir.file(reader.file), reader.cap);
      const std::string said = reader.read(dir);
      EXPECT_NE(said.find(dir.file(reader.file)), std::string::npos) << said;
      EXPECT_NE(said.find(special.said), std::string::npos) << said;
      const std::string line = said.ends_with('\n') ? said.substr(0, said.size() - 1) : said;
      EXPECT_EQ(line.find('\n'), std::string::npos) << "one line: " << said;
    }
  }
}

// The decoded maps kept between runs: a cache file that is not a file, or whose header claims
// more than the file holds, is no cache file; it is decoded afresh, and nothing is made of it.
TEST(SpecialFiles, ACacheFileIsReadOnlyAsFarAsItsSizeBears) {
  for (const auto& special : kSpecials) {
    SCOPED_TRACE(special.name);
    TempDir dir;
    const fs::path file = dir.file("maps/earth-0.tex");
    make(special.kind, file, engine::file_cap::kCache);
    std::vector<render::Image> levels;
    int w = 0, h = 0;
    EXPECT_FALSE(render::DiskCache::read(file, levels, w, h));
  }

  // One level of 16384² (a gigabyte) claimed by a file of a few bytes.
  TempDir dir;
  const fs::path file = dir.file("earth-0.tex");
  {
    const std::uint32_t header[] = {0x5854524f /* ORTX */, 1, 16384, 16384, 1, 16384, 16384};
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out << "a few bytes of a level";
  }
  std::vector<render::Image> levels;
  int w = 0, h = 0;
  EXPECT_FALSE(render::DiskCache::read(file, levels, w, h));
  int told = 0;
  EXPECT_FALSE(render::DiskCache::readRows(
      file, w, h, [&](int, int, int) { ++told; }, [&](int, int, int, const std::uint8_t*) {}));
  EXPECT_EQ(told, 0) << "a level was begun from a header the file cannot bear";

  // The same header over a file as large as it claims is read.
  const std::vector<render::Image> one{render::Image{2, 3, std::vector<std::uint8_t>(24, 7)}};
  ASSERT_TRUE(render::DiskCache::write(file, one, 2, 3));
  ASSERT_TRUE(render::DiskCache::read(file, levels, w, h));
  EXPECT_EQ(levels[0].rgba, one[0].rgba);
  // A byte more or less than the levels hold is no cache file either.
  fs::resize_file(file, fs::file_size(file) + 1);
  EXPECT_FALSE(render::DiskCache::read(file, levels, w, h));
  fs::resize_file(file, fs::file_size(file) - 2);
  EXPECT_FALSE(render::DiskCache::read(file, levels, w, h));
}

// A script's line is a command; one past the cap ends the script with a message, however the
// script goes on, and the driver never holds the whole of it.
TEST(SpecialFiles, AScriptLinePastTheCapEndsTheScriptWithAMessage) {
  const std::string longLine(drive::kMaxLineBytes + 1, 'x');
  for (const std::string& rest : {std::string("\nscene\n"), std::string()}) {
    const auto r = testing_support::drive("start MainMenuFinal\n" + longLine + rest);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "orrery drive: line 2: longer than " + std::to_string(drive::kMaxLineBytes) +
                         " bytes; a command is one short line\n");
    EXPECT_TRUE(r.printed("scene").empty());
  }
  const std::string longest(drive::kMaxLineBytes - 20, ' ');
  const auto r = testing_support::drive("start MainMenuFinal\nscene" + longest + "\n");
  EXPECT_EQ(r.status, 0) << r.err.substr(0, 200);
}

}  // namespace
