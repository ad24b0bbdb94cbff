#pragma once

// The app's text stack: fonts read from TrueType files, UTF-8 text and a small markup laid out
// in a width, and a glyph atlas the renderers upload. It knows no graphics library, so the
// headless driver measures text exactly as the window draws it, and the web and Android builds
// use it as it is.
//
// Markup (for reading panels and other long texts):
//   "# Title" a heading, "## Part" a subheading, a blank line ends a paragraph, lines of one
//   paragraph are joined by a space, "- item" a bulleted item, "1. item" a numbered item,
//   "*emphasis*" italic, "**strong**" bold. Plain labels are laid out without markup.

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
// top-left corner, y growing downward.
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
};

// Lays out UTF-8 text (invalid bytes become U+FFFD) in `maxWidth` pixels, breaking lines at
// spaces (a word longer than a line breaks where it must) and at newlines.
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
class Atlas {
 public:
  explicit Atlas(const FontSet& fonts, int size = 1024, float glyphPx = 48.0f);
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
  void markClean();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace text
