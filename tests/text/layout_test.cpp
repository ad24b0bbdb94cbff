// Layout: lines wrapped in a width, aligned, advanced by the line height; glyphs a face lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui_fonts.hpp"

namespace {

using texttest::linesOf;
using texttest::uiFonts;

const char* kArticle =
    "Hiʻiaka is the larger of the two moons of a dwarf planet far beyond Neptune. It is "
    "about 320 km across, covered in water ice, and takes 49 days to go round once – far "
    "longer than the planet itself takes to spin. Its smaller sister, Namaka, keeps closer in "
    "and tugs its orbit about, so that neither path is quite the same from one turn to the next.";

text::Style plain(float size = 18.0f) {
  text::Style s;
  s.size = size;
  return s;
}

// No line runs past the width, a narrower width never takes fewer lines, and the text reads
// the same at every width.
TEST(Wrapping, LinesStayWithinTheWidthAndMoreAreTakenWhenNarrower) {
  const text::FontSet& fonts = uiFonts();
  int previous = 0;
  std::u32string words;
  for (float width : {900.0f, 600.0f, 420.0f, 300.0f, 200.0f, 120.0f, 90.0f}) {
    text::Block b = text::layout(fonts, kArticle, width, plain());
    auto lines = linesOf(b, fonts);
    ASSERT_EQ(int(lines.size()), b.lines) << width;
    std::u32string joined;
    float widest = 0.0f;
    for (const auto& l : lines) {
      EXPECT_LE(l.right, width + 1e-3f) << "width " << width;
      EXPECT_GE(l.left, 0.0f);
      widest = std::max(widest, l.right - l.left);
      joined += l.text;
    }
    EXPECT_NEAR(b.width, widest, 1e-3f) << width;
    EXPECT_GE(b.lines, previous) << width;
    previous = b.lines;
    if (words.empty()) words = joined;
    EXPECT_EQ(joined, words) << "glyphs lost or changed at " << width;
  }
  EXPECT_GT(previous, 10);
  EXPECT_GT(text::layout(fonts, kArticle, 300, plain()).lines,
            text::layout(fonts, kArticle, 600, plain()).lines);
}

TEST(Wrapping, ReflowsTheSameEveryTimeAndFitsItsOwnWidth) {
  const text::FontSet& fonts = uiFonts();
  text::Block a = text::layout(fonts, kArticle, 333, plain());
  text::Block b = text::layout(fonts, kArticle, 333, plain());
  ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
  for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
    EXPECT_EQ(a.glyphs[i].cp, b.glyphs[i].cp);
    EXPECT_EQ(a.glyphs[i].x, b.glyphs[i].x);
    EXPECT_EQ(a.glyphs[i].y, b.glyphs[i].y);
  }
  // Laid out again in the width it measured, it breaks at the same places.
  text::Block again = text::layout(fonts, kArticle, a.width, plain());
  EXPECT_EQ(again.lines, a.lines);
  EXPECT_EQ(linesOf(again, fonts).back().text, linesOf(a, fonts).back().text);
  // Without a width, one line.
  EXPECT_EQ(text::layout(fonts, kArticle, std::numeric_limits<float>::infinity(), plain()).lines,
            1);
  EXPECT_EQ(text::layout(fonts, kArticle, 0.0f, plain()).lines, 1);
}

TEST(Wrapping, AWordLongerThanALineBreaksWhereItMust) {
  const text::FontSet& fonts = uiFonts();
  const float width = 60.0f;
  text::Block b = text::layout(fonts, "an extraordinarily long word", width, plain());
  auto lines = linesOf(b, fonts);
  ASSERT_GT(lines.size(), 3u);
  std::u32string all;
  for (const auto& l : lines) {
    EXPECT_LE(l.right, width + 1e-3f);
    all += l.text;
  }
  EXPECT_EQ(all, U"anextraordinarilylongword");
  EXPECT_EQ(lines[0].text, U"an");  // the short word is not split

  // A glyph wider than the whole line still goes in, one a line.
  text::Block w = text::layout(fonts, "WWW", 5.0f, plain());
  EXPECT_EQ(w.lines, 3);
  for (const auto& l : linesOf(w, fonts)) EXPECT_EQ(l.text, U"W");
}

TEST(Wrapping, NewlinesBreakAndBlankLinesTakeTheirHeight) {
  const text::FontSet& fonts = uiFonts();
  const float line = 1.35f * 18.0f;
  text::Block b = text::layout(fonts, "one\ntwo\n\nfour", 600, plain());
  EXPECT_EQ(b.lines, 4);
  EXPECT_NEAR(b.height, 4 * line, 1e-3f);
  auto lines = linesOf(b, fonts);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(lines[1].baseline - lines[0].baseline, line, 1e-3f);
  EXPECT_NEAR(lines[2].baseline - lines[1].baseline, 2 * line, 1e-3f);
  EXPECT_EQ(text::layout(fonts, "", 600, plain()).lines, 0);
  EXPECT_EQ(text::layout(fonts, "", 600, plain()).height, 0.0f);
}

// The baseline sits where the ascent and descent are centred in the line, and a larger size
// takes a proportionally taller line.
TEST(Layout, LinesAdvanceByTheLineHeight) {
  const text::FontSet& fonts = uiFonts();
  for (float size : {12.0f, 18.0f, 30.0f}) {
    text::Style s = plain(size);
    s.lineHeight = 1.5f;
    text::Block b = text::layout(fonts, "a\nb", 600, s);
    EXPECT_NEAR(b.height, 2 * 1.5f * size, 1e-3f);
    float asc = fonts.regular->ascent(size), desc = fonts.regular->descent(size);
    EXPECT_NEAR(b.glyphs[0].y, (1.5f * size - (asc - desc)) / 2 + asc, 1e-3f);
    EXPECT_NEAR(b.glyphs[1].y - b.glyphs[0].y, 1.5f * size, 1e-3f);
  }
}

TEST(Layout, AlignsLinesWithinTheWidth) {
  const text::FontSet& fonts = uiFonts();
  const float width = 400.0f;
  text::Style s = plain();
  text::Block left = text::layout(fonts, "Io\nEuropa", width, s);
  s.align = text::Align::Center;
  text::Block centre = text::layout(fonts, "Io\nEuropa", width, s);
  s.align = text::Align::Right;
  text::Block right = text::layout(fonts, "Io\nEuropa", width, s);
  auto l = linesOf(left, fonts), c = linesOf(centre, fonts), r = linesOf(right, fonts);
  ASSERT_EQ(c.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    float w = l[i].right - l[i].left;
    EXPECT_NEAR(l[i].left, 0.0f, 1e-3f);
    EXPECT_NEAR(c[i].left, (width - w) / 2, 1e-3f);
    EXPECT_NEAR(r[i].right, width, 1e-3f);
  }
  EXPECT_NEAR(centre.left, c[1].left, 1e-3f);
  EXPECT_NEAR(centre.width, left.width, 1e-3f);
  // Without a width, lines are centred on the widest.
  text::Block free = text::layout(fonts, "Io\nEuropa", 0.0f, s);
  EXPECT_NEAR(free.left, 0.0f, 1e-3f);
  EXPECT_NEAR(linesOf(free, fonts)[1].right, free.width, 1e-3f);
}

TEST(Layout, KerningMovesPairsCloser) {
  const text::FontSet& fonts = uiFonts();
  text::Block b = text::layout(fonts, "AV", 600, plain());
  ASSERT_EQ(b.glyphs.size(), 2u);
  const text::Font& f = *fonts.regular;
  EXPECT_NEAR(b.glyphs[1].x, f.advance(U'A', 18) + f.kerning(U'A', U'V', 18), 1e-3f);
  EXPECT_LT(b.glyphs[1].x, f.advance(U'A', 18));
}

TEST(Layout, GlyphsAFaceLacksFallBack) {
  const text::FontSet& fonts = uiFonts();
  for (text::Face face : {text::Face::Regular, text::Face::Bold, text::Face::Italic}) {
    text::Style s = plain();
    s.face = face;
    // The ʻokina is a real glyph of every face.
    text::Block okina = text::layout(fonts, "Hiʻiaka", 600, s);
    ASSERT_EQ(okina.glyphs.size(), 7u);
    EXPECT_EQ(okina.glyphs[2].cp, U'\u02BB');
    EXPECT_EQ(okina.glyphs[2].face, face);
    // What no face has becomes the regular face's replacement.
    text::Block missing = text::layout(fonts, "a\uE000b\xFF", 600, s);
    ASSERT_EQ(missing.glyphs.size(), 4u);
    for (std::size_t i : {1u, 3u}) {
      char32_t stand = fonts.regular->hasGlyph(0xFFFD) ? U'\uFFFD' : U'?';
      EXPECT_EQ(missing.glyphs[i].cp, stand);
      EXPECT_EQ(missing.glyphs[i].face, text::Face::Regular);
    }
  }
  // A set with only a regular face lends it to the others.
  text::FontSet onlyRegular{fonts.regular, nullptr, nullptr};
  EXPECT_EQ(&onlyRegular.face(text::Face::Bold), fonts.regular);
  text::Style bold = plain();
  bold.face = text::Face::Bold;
  EXPECT_EQ(text::layout(onlyRegular, "ab", 600, bold).glyphs.size(), 2u);
  // No faces at all: nothing, and no crash.
  EXPECT_EQ(text::layout(text::FontSet{}, "ab", 600, plain()).glyphs.size(), 0u);
}

// A no-break space holds a number to its unit: at no width does a line end between them, while
// a plain space in the same place is a break the lines take. It is as wide as a space.
TEST(Wrapping, ANoBreakSpaceIsALetterToTheLineBreaker) {
  const text::FontSet& fonts = uiFonts();
  const std::string joined = "Saturn lies 1,432\u00A0million\u00A0km from the Sun, on average.";
  const std::string loose = "Saturn lies 1,432 million km from the Sun, on average.";
  const std::u32string unit = U"1,432\u00A0million\u00A0km";
  const float unitWidth = text::layout(fonts, "1,432\u00A0million\u00A0km", 0.0f, plain()).width;
  bool looseSplit = false;
  for (float width = unitWidth + 1.0f; width < 700.0f; width += 7.0f) {
    bool whole = false;
    for (const auto& l : linesOf(text::layout(fonts, joined, width, plain()), fonts))
      whole = whole || l.text.find(unit) != std::u32string::npos;
    EXPECT_TRUE(whole) << "the figure and its unit split at width " << width;
    bool together = false;
    for (const auto& l : linesOf(text::layout(fonts, loose, width, plain()), fonts))
      together = together || l.text.find(U"1,432millionkm") != std::u32string::npos;
    looseSplit = looseSplit || !together;
  }
  EXPECT_TRUE(looseSplit) << "plain spaces never broke there: the widths tried show nothing";
  // Drawn as a blank as wide as a space, never as a stand-in for a missing glyph.
  const text::Block one = text::layout(fonts, "a\u00A0b", 0.0f, plain());
  const text::Block two = text::layout(fonts, "a b", 0.0f, plain());
  ASSERT_EQ(one.glyphs.size(), 3u);
  EXPECT_EQ(one.glyphs[1].cp, U'\u00A0');
  EXPECT_NEAR(one.glyphs[2].x, two.glyphs[1].x, 0.5f);
}

}  // namespace
