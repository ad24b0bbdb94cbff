// Fonts: the faces the build ships, their metrics and kerning, and files that are not fonts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/font_tables.hpp"
#include "ui_fonts.hpp"

namespace {

using texttest::fontPath;
using texttest::uiFonts;

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
         std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
std::uint16_t be16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint16_t(b[at] << 8 | b[at + 1]);
}
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = std::uint8_t(v >> 8);
  b[at + 1] = std::uint8_t(v);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  put16(b, at, std::uint16_t(v >> 16));
  put16(b, at + 2, std::uint16_t(v));
}

// The directory record of a table: where its offset and length are written.
std::size_t recordOf(const std::vector<std::uint8_t>& b, const char* tag) {
  std::uint16_t n = be16(b, 4);
  for (std::size_t i = 0; i < n; ++i)
    if (std::equal(tag, tag + 4, b.begin() + std::ptrdiff_t(12 + 16 * i))) return 12 + 16 * i;
  ADD_FAILURE() << "no table " << tag;
  return 0;
}
std::size_t tableOf(const std::vector<std::uint8_t>& b, const char* tag) {
  return be32(b, recordOf(b, tag) + 8);
}

const std::vector<std::uint8_t>& regularBytes() {
  static const std::vector<std::uint8_t> bytes = readBytes(fontPath("ui-regular.ttf"));
  return bytes;
}

// Every face has the characters the content writes: the ʻokina of "Hiʻiaka", typographic
// quotes and dashes, the bullet of lists and the signs of figures.
TEST(ShippedFont, EveryFaceHasTheCharactersTheContentUses) {
  const text::FontSet& fonts = uiFonts();
  ASSERT_TRUE(fonts.regular && fonts.bold && fonts.italic);
  const char32_t needed[] = {0x02BB, 0x2019, 0x2013, 0x2014, 0x2022, 0x00B0, 0x00D7, 0x2248,
                             0x2212, U'A',   U'z',   U'0',   U'9',   U'.',   U','};
  for (text::Face face : {text::Face::Regular, text::Face::Bold, text::Face::Italic})
    for (char32_t cp : needed)
      EXPECT_TRUE(fonts.face(face).hasGlyph(cp))
          << "face " << int(face) << " lacks U+" << std::hex << std::uint32_t(cp);
  EXPECT_FALSE(fonts.regular->hasGlyph(0xE000));  // private use: nothing there
}

TEST(ShippedFont, TheLicenceShipsBesideTheFaces) {
  std::ifstream in(fontPath("LICENSE-font.txt"));
  std::string licence{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(licence.find("Open Font License"), std::string::npos);
}

TEST(FontMetrics, ScaleWithTheSizeAndKernPairs) {
  const text::Font& f = *uiFonts().regular;
  EXPECT_GT(f.ascent(18), 10.0f);
  EXPECT_LT(f.descent(18), -2.0f);
  EXPECT_GE(f.lineGap(18), 0.0f);
  EXPECT_FLOAT_EQ(f.ascent(36), 2 * f.ascent(18));
  EXPECT_FLOAT_EQ(f.advance(U'm', 36), 2 * f.advance(U'm', 18));
  EXPECT_GT(f.advance(U'm', 18), f.advance(U'i', 18));
  // Pairs a humanist face kerns tight, and one it leaves alone.
  EXPECT_LT(f.kerning(U'A', U'V', 18), -0.5f);
  EXPECT_LT(f.kerning(U'T', U'o', 18), -0.5f);
  EXPECT_FLOAT_EQ(f.kerning(U'n', U'n', 18), 0.0f);
  // Kerning of pairs outside ASCII is read from the same tables.
  EXPECT_FLOAT_EQ(f.kerning(U'A', U'V', 36), 2 * f.kerning(U'A', U'V', 18));
  EXPECT_NE(f.kerning(U'T', U'\u00F6', 18), 0.0f);  // "Tö"
}

// The table of ASCII pairs is read a row at a time; each row must say what pair by pair does,
// for every face shipped, across ASCII and Latin-1 on both sides.
TEST(FontKerning, ARowReadsAsEachPairOfItDoes) {
  for (const char* file : {"ui-regular.ttf", "ui-bold.ttf", "ui-italic.ttf"}) {
    text::detail::FontTables tables;
    std::string what;
    ASSERT_TRUE(text::detail::readFontTables(readBytes(fontPath(file)), tables, what)) << what;
    ASSERT_FALSE(tables.kerning.empty()) << file;
    std::vector<std::uint16_t> glyphs;
    for (char32_t c = 0x20; c < 0x180; ++c) glyphs.push_back(tables.glyph(c));
    std::vector<std::int16_t> row(glyphs.size());
    int kerned = 0;
    for (const std::uint16_t left : glyphs) {
      tables.kerning.row(left, glyphs, row.data());
      for (std::size_t i = 0; i < glyphs.size(); ++i) {
        ASSERT_EQ(row[i], tables.kerning.get(left, glyphs[i]))
            << file << ": glyphs " << left << ", " << glyphs[i];
        kerned += row[i] != 0;
      }
    }
    EXPECT_GT(kerned, 100) << file;
  }
}

TEST(FontLoad, AMissingFileIsAnErrorNamingIt) {
  std::string error;
  EXPECT_EQ(text::Font::load("/nonexistent/ui.ttf", error), nullptr);
  EXPECT_EQ(error.rfind("/nonexistent/ui.ttf: ", 0), 0u) << error;
}

TEST(FontLoad, AFileThatIsNoFontIsAnErrorNamingIt) {
  auto path = std::filesystem::temp_directory_path() / "orrery-text-not-a-font.ttf";
  std::ofstream(path) << "hello, not a font at all";
  std::string error;
  EXPECT_EQ(text::Font::load(path.string(), error), nullptr);
  EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
  std::filesystem::remove(path);
}

// Broken copies of the shipped face: each is refused with a one-line reason, none crashes.
TEST(FontLoad, BrokenFontsAreRefusedWithAReason) {
  using Bytes = std::vector<std::uint8_t>;
  const Bytes& good = regularBytes();
  ASSERT_GT(good.size(), 10000u);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* says;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "too short"});
  Bytes noise(4000);
  std::uint32_t seed = 12345;
  for (auto& b : noise) b = std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
  cases.push_back({"noise", noise, "not a TrueType font"});
  cases.push_back({"header only", Bytes(good.begin(), good.begin() + 12), "directory"});
  cases.push_back({"cut in the directory", Bytes(good.begin(), good.begin() + 60), "directory"});
  cases.push_back({"cut in half",
                   Bytes(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)),
                   "outside the file"});
  Bytes otto = good;
  put32(otto, 0, 0x4F54544F);
  cases.push_back({"PostScript outlines", otto, "CFF"});
  Bytes farTable = good;
  put32(farTable, recordOf(farTable, "hmtx") + 8, 0xFFFFFF00u);
  cases.push_back({"a table past the end", farTable, "'hmtx' lies outside"});
  Bytes noCmap = good;
  std::copy_n("xmap", 4, noCmap.begin() + std::ptrdiff_t(recordOf(noCmap, "cmap")));
  cases.push_back({"no character map", noCmap, "no 'cmap'"});
  Bytes magic = good;
  put32(magic, tableOf(magic, "head") + 12, 0);
  cases.push_back({"head without its magic", magic, "'head'"});
  Bytes noGlyphs = good;
  put16(noGlyphs, tableOf(noGlyphs, "maxp") + 4, 0);
  cases.push_back({"no glyphs", noGlyphs, "'maxp'"});
  Bytes loca = good;
  std::size_t locaAt = tableOf(loca, "loca");
  bool longLoca = be16(loca, tableOf(loca, "head") + 50) == 1;
  if (longLoca)
    put32(loca, locaAt + 4 * 40, 0x7FFFFFF0u);
  else
    put16(loca, locaAt + 2 * 40, 0xFFF0);
  cases.push_back({"a glyph past its table", loca, "'loca' offset of glyph"});

  // A composite glyph (an accented letter) made to contain itself: stb would recurse forever.
  Bytes loop = good;
  {
    std::size_t glyf = tableOf(loop, "glyf");
    std::uint16_t n = be16(loop, tableOf(loop, "maxp") + 4);
    auto offset = [&](std::size_t g) {
      return longLoca ? be32(loop, locaAt + 4 * g) : std::uint32_t{be16(loop, locaAt + 2 * g)} * 2;
    };
    bool made = false;
    for (std::size_t g = 0; g < n && !made; ++g) {
      std::size_t at = glyf + offset(g);
      if (offset(g + 1) > offset(g) && std::int16_t(be16(loop, at)) < 0) {
        put16(loop, at + 12, std::uint16_t(g));
        made = true;
      }
    }
    ASSERT_TRUE(made);
  }
  cases.push_back({"a composite containing itself", loop, "contains itself"});

  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(text::Font::fromBytes(c.bytes, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.rfind("font data: ", 0), 0u) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

// Bytes changed at random all over the file: whatever loads still lays out and rasterises.
TEST(FontLoad, CorruptedFontsNeverCrashTheTextStack) {
  const std::vector<std::uint8_t>& good = regularBytes();
  std::uint32_t seed = 777;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  int loaded = 0;
  for (int round = 0; round < 24; ++round) {
    std::vector<std::uint8_t> bytes = good;
    // Early rounds hit the directory and the small tables, later ones anywhere.
    std::size_t span = round < 8 ? 2048 : bytes.size();
    for (int k = 0; k < 48; ++k) bytes[next() % span] = std::uint8_t(next() >> 24);
    std::string error;
    auto font = text::Font::fromBytes(std::move(bytes), error);
    if (!font) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ++loaded;
    text::FontSet fonts{font.get(), nullptr, nullptr};
    text::Style style;
    style.markup = true;
    text::Block block =
        text::layout(fonts, "# Title\nSome *words*, **strong** ones – Hiʻiaka’s 42°.", 200, style);
    text::Atlas atlas(fonts, 256, 32.0f, 512);
    for (const text::Glyph& g : block.glyphs) atlas.glyph(g.face, g.cp);
  }
  EXPECT_GT(loaded, 0);  // some corruption lies where it does no harm
}

}  // namespace
