#pragma once

// The faces the build ships (copied into its assets/fonts/), loaded once for all text tests.

#include <string>

#include "text/text.hpp"

namespace texttest {

std::string fontPath(const char* file);
// Fails the current test (and returns an empty set) when a face does not load.
const text::FontSet& uiFonts();

// The lines of a block: its glyphs grouped by baseline, in order.
struct LineBox {
  float baseline = 0.0f;
  float left = 0.0f, right = 0.0f;  // pen extent: first glyph's x, last glyph's x + advance
  std::u32string text;
};
std::vector<LineBox> linesOf(const text::Block& block, const text::FontSet& fonts);

}  // namespace texttest
