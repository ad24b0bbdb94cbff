// The glyph atlas: distance fields placed once and kept, growth and clearing when full.
#include <gtest/gtest.h>

#include <cmath>

#include "ui_fonts.hpp"

namespace {

using text::Atlas;
using text::Face;
using texttest::uiFonts;

std::uint8_t texel(const Atlas& a, int x, int y) {
  return a.pixels()[std::size_t(y) * std::size_t(a.size()) + std::size_t(x)];
}

std::vector<std::uint8_t> bitmapOf(const Atlas& a, const Atlas::Entry& e) {
  std::vector<std::uint8_t> out;
  for (int y = e.y; y < e.y + e.h; ++y)
    for (int x = e.x; x < e.x + e.w; ++x) out.push_back(texel(a, x, y));
  return out;
}

TEST(Atlas, EntriesAreRasterisedOnceAndStayPut) {
  Atlas atlas(uiFonts());
  EXPECT_TRUE(atlas.dirty());  // a new image must be uploaded once
  atlas.markClean();
  EXPECT_FALSE(atlas.dirty());
  EXPECT_EQ(atlas.dirtyRegion().w, 0);

  Atlas::Entry a = atlas.glyph(Face::Regular, U'a');
  EXPECT_FALSE(a.empty);
  EXPECT_TRUE(atlas.dirty());
  Atlas::Region r = atlas.dirtyRegion();
  EXPECT_LE(r.x, a.x);
  EXPECT_LE(r.y, a.y);
  EXPECT_GE(r.x + r.w, a.x + a.w);
  EXPECT_GE(r.y + r.h, a.y + a.h);
  std::vector<std::uint8_t> before = bitmapOf(atlas, a);
  atlas.markClean();

  // Asked again, the same place and no upload; other glyphs go elsewhere.
  const Atlas::Entry& again = atlas.glyph(Face::Regular, U'a');
  EXPECT_EQ(again.x, a.x);
  EXPECT_EQ(again.y, a.y);
  EXPECT_FALSE(atlas.dirty());
  for (char32_t cp : std::u32string(U"bcdefghijklmnopqrstuvwxyzHiʻiaka"))
    atlas.glyph(Face::Bold, cp);
  const Atlas::Entry& bold = atlas.glyph(Face::Bold, U'a');
  EXPECT_TRUE(bold.x != a.x || bold.y != a.y);
  EXPECT_EQ(atlas.glyph(Face::Regular, U'a').x, a.x);
  EXPECT_EQ(bitmapOf(atlas, atlas.glyph(Face::Regular, U'a')), before);
  EXPECT_EQ(atlas.generation(), 0);
}

TEST(Atlas, SpacesAreEmptyAndMetricsAreAtTheGlyphSize) {
  const text::FontSet& fonts = uiFonts();
  Atlas atlas(fonts, 512, 48.0f);
  EXPECT_TRUE(atlas.glyph(Face::Regular, U' ').empty);
  const Atlas::Entry& e = atlas.glyph(Face::Regular, U'H');
  EXPECT_EQ(e.width, float(e.w));
  EXPECT_EQ(e.height, float(e.h));
  // 'H' stands on the baseline: its bitmap ends a spread below it and begins a spread above
  // the cap height; it starts near the pen.
  float spread = atlas.spread();
  EXPECT_NEAR(e.top + e.height, spread, 1.5f);
  EXPECT_LT(e.top, -0.6f * 48.0f);
  EXPECT_GT(e.left, -spread - 1.0f);
  EXPECT_LT(e.left + e.width, fonts.regular->advance(U'H', 48) + spread + 1.0f);
  EXPECT_FLOAT_EQ(atlas.glyphPx(), 48.0f);
}

// 128 on the outline: inside a stem above it, in a counter and at the edges below.
TEST(Atlas, DistanceFieldIsAboveTheEdgeInsideAndBelowOutside) {
  Atlas atlas(uiFonts());
  const Atlas::Entry& l = atlas.glyph(Face::Regular, U'l');
  EXPECT_GT(texel(atlas, l.x + l.w / 2, l.y + l.h / 2), 128);
  const Atlas::Entry& o = atlas.glyph(Face::Bold, U'O');
  EXPECT_LT(texel(atlas, o.x + o.w / 2, o.y + o.h / 2), 128);
  for (const Atlas::Entry* e : {&l, &o}) {
    EXPECT_LT(texel(atlas, e->x, e->y), 16);
    EXPECT_LT(texel(atlas, e->x + e->w - 1, e->y + e->h - 1), 16);
  }
  // The field falls off across the spread: the stem's middle is about its half-width in.
  float stemHalf = float(l.w) / 2 - atlas.spread();
  float expected = 128 + stemHalf * 128 / atlas.spread();
  EXPECT_NEAR(texel(atlas, l.x + l.w / 2, l.y + l.h / 2), std::min(expected, 255.0f), 24.0f);
}

// Glyphs enough to overflow a small atlas: it doubles with every glyph kept, then, at its
// largest, starts afresh.
TEST(Atlas, GrowsWhenFullThenClears) {
  Atlas atlas(uiFonts(), 64, 48.0f, 256);
  std::u32string many = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  Atlas::Entry first = atlas.glyph(Face::Regular, U'A');
  std::vector<std::uint8_t> firstBitmap = bitmapOf(atlas, first);
  std::vector<int> sizes{atlas.size()};
  std::size_t k = 0;
  for (; k < many.size() * 3 && atlas.generation() == 0; ++k) {
    atlas.markClean();
    int size = atlas.size();
    Face face = Face(k / many.size());
    atlas.glyph(face, many[k % many.size()]);
    if (atlas.size() != size) {
      sizes.push_back(atlas.size());
      // Growing keeps what was placed: same texels, same field.
      EXPECT_EQ(atlas.dirtyRegion().w, atlas.size());
      const Atlas::Entry& a = atlas.glyph(Face::Regular, U'A');
      EXPECT_EQ(a.x, first.x);
      EXPECT_EQ(a.y, first.y);
      EXPECT_EQ(bitmapOf(atlas, a), firstBitmap);
    }
  }
  EXPECT_EQ(sizes, (std::vector<int>{64, 128, 256}));
  ASSERT_EQ(atlas.generation(), 1) << "never filled";
  EXPECT_EQ(atlas.size(), 256);
  EXPECT_TRUE(atlas.dirty());
  // After the clear the glyph that did not fit is there, and earlier ones come back on demand.
  Face face = Face((k - 1) / many.size());
  const Atlas::Entry& last = atlas.glyph(face, many[(k - 1) % many.size()]);
  EXPECT_FALSE(last.empty);
  EXPECT_GT(texel(atlas, last.x + last.w / 2, last.y + last.h / 2) +
                texel(atlas, last.x + last.w / 3, last.y + last.h / 2),
            0);
  const Atlas::Entry& again = atlas.glyph(Face::Regular, U'A');
  EXPECT_EQ(bitmapOf(atlas, again), firstBitmap);
  EXPECT_EQ(atlas.generation(), 1);
}

}  // namespace
