// Markup: the paragraphs and spans parseMarkup makes, and what layout() makes of them.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui_fonts.hpp"

namespace {

using Kind = text::Paragraph::Kind;
using text::Face;

// A paragraph written compactly: spans as "text" with the face marked by a prefix
// ("b:" bold, "i:" italic).
std::string show(const text::Paragraph& p) {
  std::string s;
  switch (p.kind) {
    case Kind::Text:
      s = "P";
      break;
    case Kind::Heading:
      s = "H";
      break;
    case Kind::Subheading:
      s = "S";
      break;
    case Kind::Bullet:
      s = "-";
      break;
    case Kind::Numbered:
      s = std::to_string(p.number) + ".";
      break;
  }
  for (const text::Span& span : p.spans) {
    s += span.face == Face::Bold ? " b:" : span.face == Face::Italic ? " i:" : " ";
    s += "[" + span.text + "]";
  }
  return s;
}

struct MarkupCase {
  const char* name;
  const char* source;
  std::vector<std::string> expected;
};

TEST(Markup, ParsesBlocksAndEmphasis) {
  const MarkupCase cases[] = {
      {"empty", "", {}},
      {"blank lines only", "\n  \n\n", {}},
      {"heading and subheading", "# Io\n## Orbit\ntext", {"H [Io]", "S [Orbit]", "P [text]"}},
      {"lines of a paragraph join with a space",
       "one\n  two \r\nthree\n\nfour",
       {"P [one two three]", "P [four]"}},
      {"a heading ends its paragraph",
       "before\n# Title\nafter",
       {"P [before]", "H [Title]", "P [after]"}},
      {"hashes without a space are text", "#1 moon\n###x", {"P [#1 moon ###x]"}},
      {"bullets, with a continued line",
       "- one\n- two\n  more\n\nafter",
       {"- [one]", "- [two more]", "P [after]"}},
      {"numbers as written",
       "1. first\n2. second\n10. tenth",
       {"1. [first]", "2. [second]", "10. [tenth]"}},
      {"a decimal is no list", "1.5 million km", {"P [1.5 million km]"}},
      {"italic and bold", "a *b* c **d** e", {"P [a ] i:[b] [ c ] b:[d] [ e]"}},
      {"emphasis across lines", "a *b\nc* d", {"P [a ] i:[b c] [ d]"}},
      {"emphasis in a heading and an item",
       "# The *Moon*\n- **big** one",
       {"H [The ] i:[Moon]", "- b:[big] [ one]"}},
      {"italic inside bold", "**a *b* c**", {"P b:[a ] i:[b] b:[ c]"}},
      {"bold inside italic", "*a **b** c*", {"P i:[a ] b:[b] i:[ c]"}},
      {"unmatched stars are literal",
       "2 * 3 = 6, *open and **shut",
       {"P [2 * 3 = 6, *open and **shut]"}},
      {"a star alone", "*", {"P [*]"}},
      {"space inside the markers", "* not * and ** not **", {"P [* not * and ** not **]"}},
      {"empty emphasis", "** and **** ", {"P [** and ****]"}},
      {"dangling after a match", "*a* b*", {"P i:[a] [ b*]"}},
  };
  for (const MarkupCase& c : cases) {
    std::vector<std::string> got;
    for (const text::Paragraph& p : text::parseMarkup(c.source)) got.push_back(show(p));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

text::Style markupStyle() {
  text::Style s;
  s.size = 18.0f;
  s.markup = true;
  return s;
}

// The glyphs of a block that spell `word` in order, first one.
std::size_t find(const text::Block& b, std::u32string_view word) {
  for (std::size_t i = 0; i + word.size() <= b.glyphs.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < word.size() && match; ++k) match = b.glyphs[i + k].cp == word[k];
    if (match) return i;
  }
  ADD_FAILURE() << "word not laid out";
  return 0;
}

TEST(MarkupLayout, HeadingsAreLargerAndBold) {
  const text::FontSet& fonts = texttest::uiFonts();
  text::Block b = text::layout(fonts, "# Moons\n## Inner\nBody", 600, markupStyle());
  const text::Glyph& h = b.glyphs[find(b, U"Moons")];
  const text::Glyph& s = b.glyphs[find(b, U"Inner")];
  const text::Glyph& p = b.glyphs[find(b, U"Body")];
  EXPECT_FLOAT_EQ(h.size, 18.0f * 1.45f);
  EXPECT_FLOAT_EQ(s.size, 18.0f * 1.2f);
  EXPECT_FLOAT_EQ(p.size, 18.0f);
  EXPECT_EQ(h.face, Face::Bold);
  EXPECT_EQ(s.face, Face::Bold);
  EXPECT_EQ(p.face, Face::Regular);
  EXPECT_LT(h.y, s.y);
  EXPECT_LT(s.y, p.y);
  EXPECT_EQ(b.lines, 3);
}

TEST(MarkupLayout, EmphasisTakesItsFaceAndUnmatchedStarsShow) {
  const text::FontSet& fonts = texttest::uiFonts();
  text::Block b = text::layout(fonts, "a *it* **bo** 2 * 3", 600, markupStyle());
  EXPECT_EQ(b.glyphs[find(b, U"it")].face, Face::Italic);
  EXPECT_EQ(b.glyphs[find(b, U"bo")].face, Face::Bold);
  EXPECT_EQ(b.glyphs[find(b, U"a")].face, Face::Regular);
  EXPECT_EQ(std::count_if(b.glyphs.begin(), b.glyphs.end(),
                          [](const text::Glyph& g) { return g.cp == U'*'; }),
            1);
}

TEST(MarkupLayout, PowersAfterACaretAreRaisedAndALoneCaretStays) {
  const text::FontSet& fonts = texttest::uiFonts();
  text::Block b = text::layout(fonts, "6.4 × 10^23 kg, 10^-3 m, a ^ b", 600, markupStyle());
  std::u32string cps;
  for (const auto& g : b.glyphs) cps += g.cp;
  EXPECT_NE(cps.find(U"10\u00B2\u00B3"), std::u32string::npos);
  EXPECT_NE(cps.find(U"10\u207B\u00B3"), std::u32string::npos);
  EXPECT_EQ(std::count(cps.begin(), cps.end(), U'^'), 1);
}

TEST(MarkupLayout, BulletsHangAndTextIsIndented) {
  const text::FontSet& fonts = texttest::uiFonts();
  const std::string item = "- a long item that wraps onto a second line of its own";
  text::Block b = text::layout(fonts, item + "\n- b", 220, markupStyle());
  auto lines = texttest::linesOf(b, fonts);
  ASSERT_GE(lines.size(), 3u);
  std::size_t bullet = find(b, U"\u2022");
  EXPECT_EQ(b.glyphs[bullet].face, Face::Regular);
  float textX = b.glyphs[find(b, U"along")].x;
  EXPECT_LT(b.glyphs[bullet].x, textX);
  EXPECT_NEAR(textX, 1.2f * 18.0f, 0.5f);
  // The wrapped line lines up with the text, not the bullet.
  EXPECT_FLOAT_EQ(lines[1].left, textX);
  EXPECT_EQ(std::count_if(b.glyphs.begin(), b.glyphs.end(),
                          [](const text::Glyph& g) { return g.cp == U'\u2022'; }),
            2);
}

TEST(MarkupLayout, NumberedItemsShowTheirNumbersAndLineUp) {
  const text::FontSet& fonts = texttest::uiFonts();
  text::Block b = text::layout(fonts, "9. nine\n10. ten", 600, markupStyle());
  auto lines = texttest::linesOf(b, fonts);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, U"9.nine");
  EXPECT_EQ(lines[1].text, U"10.ten");
  float nine = b.glyphs[find(b, U"nine")].x, ten = b.glyphs[find(b, U"ten")].x;
  EXPECT_FLOAT_EQ(nine, ten);
  EXPECT_GE(nine, 1.2f * 18.0f);
  // The numbers end together, short of their texts.
  const text::Glyph& dot9 = b.glyphs[find(b, U"9.") + 1];
  const text::Glyph& dot10 = b.glyphs[find(b, U"10.") + 2];
  EXPECT_FLOAT_EQ(dot9.x, dot10.x);
  EXPECT_LT(dot10.x + fonts.regular->advance(U'.', 18), ten - 0.3f * 18.0f);
}

TEST(MarkupLayout, ParagraphsAreSetApartByAGap) {
  const text::FontSet& fonts = texttest::uiFonts();
  const float line = 1.35f * 18.0f;
  text::Block joined = text::layout(fonts, "one\ntwo", 600, markupStyle());
  text::Block apart = text::layout(fonts, "one\n\ntwo", 600, markupStyle());
  EXPECT_EQ(joined.lines, 1);
  EXPECT_NEAR(joined.height, line, 1e-3f);
  EXPECT_EQ(apart.lines, 2);
  EXPECT_NEAR(apart.height, 2 * line + 0.6f * line, 1e-3f);
  text::Block list = text::layout(fonts, "- one\n- two", 600, markupStyle());
  EXPECT_GT(list.height, 2 * line);
  EXPECT_LT(list.height, apart.height);
}

}  // namespace
