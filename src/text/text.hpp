#pragma once

// The app's text stack: fonts read from TrueType files, UTF-8 text and a small markup laid out
// in a width, and a glyph atlas the renderers upload. It knows no graphics library, so the
// headless driver measures text exactly as the window draws it, and the web and Android builds
// use it as it is.
//
// Markup (for reading panels and other long texts):
//   "# Title" a heading, "## Part" a subheading, a blank line ends a paragraph, lines of one
//   paragraph are joined by a space, "- item" a bulleted item, "1. item" a numbered item,
//   "*emphasis*" italic, "**strong**" bold, "10^22" a raised exponent. Plain labels are laid out
//   without markup. A marker without its match is literal text ("2 * 3", "*" alone). Markers open
//   before a non-space and close after one. Headings are 1.45 times the body size, subheadings 1.2
//   times, both bold; paragraphs are 0.6 of a line apart, items of one list 0.25 of a line,
//   a heading has a line's space above it and 0.3 of one below. A bullet hangs in the first 1.2 em
//   of its item; a number ends just short of its item's text, which starts at least 1.2 em in.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace text {

enum class Face : std::uint8_t { Regular = 0, Bold = 1, Italic = 2 };
enum class Align : std::uint8_t { Left, Center, Right };

// One TrueType face.
class Font {
 public:
  // Reads a .ttf file; nullptr with `error` saying why ("FILE: what").
  static std::unique_ptr<Font> load(const std::string& path, std::string& error);
  static std::unique_ptr<Font> fromBytes(std::vector<std::uint8_t> ttf, std::string& error);
  ~Font();

  // Metrics at a size in pixels (the size is the em height).
  float ascent(float px) const;
  float descent(float px) const;  // negative
  float lineGap(float px) const;
  float advance(char32_t cp, float px) const;
  float kerning(char32_t a, char32_t b, float px) const;
  bool hasGlyph(char32_t cp) const;

  // A font without glyphs, whose metrics are all zero: what a FontSet without faces lends.
  static const Font& blank();

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The faces of the interface; a missing bold or italic face falls back to the regular one.
struct FontSet {
  const Font* regular = nullptr;
  const Font* bold = nullptr;
  const Font* italic = nullptr;
  const Font& face(Face f) const;
};

struct Style {
  float size = 18.0f;  // body size in pixels
  Align align = Align::Left;
  Face face = Face::Regular;
  bool markup = false;
  float lineHeight = 1.35f;  // line advance as a multiple of the size
};

// One glyph placed in a block: its pen position on the baseline, in pixels from the block's
// top-left corner, y growing downward. `cp` and `face` are what is drawn: a code point no face
// has comes back as the regular face's U+FFFD or '?'. Spaces take room but place no glyph.
struct Glyph {
  char32_t cp = 0;
  Face face = Face::Regular;
  float size = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
};

// Text laid out in a width: every glyph, the marks of list items (bullets and numbers are
// glyphs too), and the size it takes.
struct Block {
  std::vector<Glyph> glyphs;
  float width = 0.0f;   // of the widest line
  float height = 0.0f;  // from the top of the first line to the bottom of the last
  int lines = 0;
  float left = 0.0f;  // where the leftmost line begins: lines span [left, left + width]
};

// Lays out UTF-8 text (invalid bytes become U+FFFD) in `maxWidth` pixels, breaking lines at
// spaces (a word longer than a line breaks where it must) and at newlines. Each line takes
// lineHeight * its size, its baseline set so the font's ascent and descent sit centred in it.
// Centred and right-aligned lines are placed within maxWidth; a maxWidth that is not finite or
// not positive means no wrapping, and lines aligned within the widest one. Without markup a
// blank line is an empty line; with it, the gaps the markup comment gives.
Block layout(const FontSet& fonts, std::string_view utf8, float maxWidth, const Style& style);

// Markup parsed into blocks; layout() uses it, a content check can too.
struct Span {
  std::string text;
  Face face = Face::Regular;
};
struct Paragraph {
  enum class Kind : std::uint8_t { Text, Heading, Subheading, Bullet, Numbered } kind = Kind::Text;
  int number = 0;  // for Numbered
  std::vector<Span> spans;
};
std::vector<Paragraph> parseMarkup(std::string_view utf8);

// Decodes UTF-8; invalid sequences become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

// Glyph bitmaps rasterised on demand into one single-channel image, as signed distance fields
// so that one rasterisation draws crisp at every size. A renderer uploads the image when
// `dirty()` and draws each glyph's quad.
//
// Each texel holds 128 on the outline, more inside, less outside, changing by 128 over
// spread() texels (so 0 and 255 lie spread() texels out and in). Glyphs are packed in
// shelves. When one does not fit, the image doubles in each direction, keeping every glyph
// where it was (only texture coordinates, divided by size(), change), up to `maxSize`; when
// that is full it is cleared, generation() counts up and glyphs are rasterised afresh as they
// are asked for. Entries (and references to them) stay valid until such a clear. A renderer
// that gathers quads before drawing keeps them in texels, or starts again when the generation
// changes.
class Atlas {
 public:
  explicit Atlas(const FontSet& fonts, int size = 1024, float glyphPx = 48.0f, int maxSize = 4096);
  ~Atlas();

  struct Entry {
    // Where the glyph's bitmap lies in the atlas, in texels.
    int x = 0, y = 0, w = 0, h = 0;
    // The bitmap's top-left corner relative to the pen position, and its size, at `glyphPx`;
    // scale by size / glyphPx. y grows downward.
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    bool empty = true;  // a space: nothing to draw
  };
  const Entry& glyph(Face face, char32_t cp);

  int size() const;
  float glyphPx() const;
  // The distance-field spread in texels at glyphPx (what 0.5 of the value range spans).
  float spread() const;
  const std::vector<std::uint8_t>& pixels() const;
  bool dirty() const;
  // The texels changed since markClean(), for a partial upload (all of them after a growth or
  // a clear); empty when clean.
  struct Region {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Region dirtyRegion() const;
  void markClean();
  // Counts the clears of a full atlas.
  int generation() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace text
