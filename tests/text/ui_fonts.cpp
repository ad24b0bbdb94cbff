#include "ui_fonts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace texttest {

std::string fontPath(const char* file) {
  return std::string(ORRERY_FONT_DIR) + "/" + file;
}

const text::FontSet& uiFonts() {
  struct Loaded {
    std::unique_ptr<text::Font> regular, bold, italic;
    std::string error;
    text::FontSet set;
    Loaded() {
      regular = text::Font::load(fontPath("ui-regular.ttf"), error);
      bold = text::Font::load(fontPath("ui-bold.ttf"), error);
      italic = text::Font::load(fontPath("ui-italic.ttf"), error);
      if (regular && bold && italic) set = {regular.get(), bold.get(), italic.get()};
    }
  };
  static const Loaded loaded;
  EXPECT_NE(loaded.set.regular, nullptr) << loaded.error;
  return loaded.set;
}

std::vector<LineBox> linesOf(const text::Block& block, const text::FontSet& fonts) {
  std::vector<LineBox> lines;
  for (const text::Glyph& g : block.glyphs) {
    float adv = fonts.face(g.face).advance(g.cp, g.size);
    if (lines.empty() || lines.back().baseline != g.y) {
      lines.push_back(LineBox{g.y, g.x, g.x + adv, {}});
    } else {
      lines.back().left = std::min(lines.back().left, g.x);
      lines.back().right = std::max(lines.back().right, g.x + adv);
    }
    lines.back().text += g.cp;
  }
  return lines;
}

}  // namespace texttest
