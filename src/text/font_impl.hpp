#pragma once

// What a Font holds, for the layout and the atlas: the checked tables for measuring and stb's
// view of the same bytes for outlines.

#include <array>
#include <cstdint>
#include <vector>

#include "text/font_tables.hpp"
#include "text/stb.hpp"
#include "text/text.hpp"

namespace text {

struct Font::Impl {
  std::vector<std::uint8_t> bytes;
  detail::FontTables tables;
  stbtt_fontinfo info{};
  bool outlines = false;  // false for the blank font
  float emScale = 0.0f;   // pixels per font unit at 1 px

  // Kerning of printable ASCII pairs, looked up once: most of any text is these.
  static constexpr char32_t kAsciiFirst = 0x20, kAsciiLast = 0x7E;
  static constexpr std::size_t kAscii = kAsciiLast - kAsciiFirst + 1;
  std::vector<std::int16_t> asciiKern;  // kAscii x kAscii

  std::uint16_t glyph(char32_t cp) const { return tables.glyph(cp); }
  float advanceUnits(std::uint16_t g) const {
    return g < tables.advances.size() ? float(tables.advances[g]) : 0.0f;
  }
  float kernUnits(char32_t a, std::uint16_t ga, char32_t b, std::uint16_t gb) const {
    if (a >= kAsciiFirst && a <= kAsciiLast && b >= kAsciiFirst && b <= kAsciiLast &&
        !asciiKern.empty())
      return asciiKern[(a - kAsciiFirst) * kAscii + (b - kAsciiFirst)];
    return tables.kerning.get(ga, gb);
  }
};

namespace detail {

// The glyph drawn for a code point in a face: the face's own, else the regular face's, else
// U+FFFD or '?' of the regular face.
struct Resolved {
  const Font::Impl* font = nullptr;
  std::uint16_t glyph = 0;
  char32_t cp = 0;
  Face face = Face::Regular;
};
Resolved resolve(const FontSet& fonts, Face face, char32_t cp);

}  // namespace detail
}  // namespace text
