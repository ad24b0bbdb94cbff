#pragma once

// What the text stack reads from a TrueType file itself, with every offset checked against the
// file: the character map, advances, vertical metrics and kerning. stb_truetype only
// rasterises outlines, and only of files that passed these checks.

#include <cstdint>
#include <string>
#include <vector>

namespace text::detail {

// Kerning of glyph pairs, in font units: the legacy 'kern' table's pairs or the pair
// adjustments of the GPOS 'kern' feature, looked up as the shaping rules do (within a lookup
// the first subtable that covers the pair applies; lookups add up).
class Kerning {
 public:
  int16_t get(uint16_t left, uint16_t right) const;
  // get(left, rights[i]) into out[i] for every i, in one pass over the tables rather than one
  // search of every subtable a pair.
  void row(uint16_t left, const std::vector<uint16_t>& rights, int16_t* out) const;
  bool empty() const { return lookups_.empty(); }

  struct Pairs {  // pair-by-pair adjustments: sorted keys left << 16 | right
    std::vector<uint32_t> keys;
    std::vector<int16_t> values;
  };
  struct Classes {  // adjustments by glyph class, for the left glyphs it covers
    std::vector<bool> covered;
    std::vector<uint16_t> leftClass, rightClass;  // per glyph
    uint16_t leftCount = 0, rightCount = 0;
    std::vector<int16_t> values;  // leftCount x rightCount
  };
  struct Subtable {
    bool byClass = false;
    Pairs pairs;
    Classes classes;
  };
  using Lookup = std::vector<Subtable>;
  std::vector<Lookup> lookups_;
};

struct FontTables {
  uint32_t fontStart = 0;  // of the first face of a collection
  int unitsPerEm = 0;
  int numGlyphs = 0;
  int ascent = 0, descent = 0, lineGap = 0;
  std::vector<uint16_t> bmp;  // glyph of each code point below U+10000
  struct Group {
    uint32_t first, last, glyph;
  };
  std::vector<Group> astral;  // sorted ranges above U+FFFF
  std::vector<uint16_t> advances;
  Kerning kerning;

  uint16_t glyph(char32_t cp) const;
};

// Checks and reads a font; false with `what` saying what is wrong (no file name).
bool readFontTables(const std::vector<uint8_t>& bytes, FontTables& out, std::string& what);

}  // namespace text::detail
