#include <algorithm>
#include <cmath>
#include <limits>

#include "text/font_impl.hpp"

namespace text {

namespace {

constexpr float kHeadingScale = 1.45f;
constexpr float kSubheadingScale = 1.2f;
constexpr float kParagraphGap = 0.6f;  // in lines of the body size
constexpr float kItemGap = 0.25f;
constexpr float kHeadingGap = 1.0f;       // above a heading
constexpr float kAfterHeadingGap = 0.3f;  // between a heading and what follows it
constexpr float kItemIndent = 1.2f;       // in em of the body size
constexpr float kBulletX = 0.3f;
constexpr float kNumberGap = 0.45f;  // between a number and its item's text
// Lines measured in their own width fit again, whatever the rounding of the sums.
constexpr float kFitSlack = 1e-3f;

// One code point of a paragraph, measured.
struct Item {
  char32_t cp = 0;
  const Font::Impl* font = nullptr;
  std::uint16_t glyph = 0;
  Face face = Face::Regular;
  bool space = false;
  float x = 0.0f;  // pen position before it, from the paragraph's start, kerning included
  float advance = 0.0f;
};

struct Line {
  std::size_t first = 0, last = 0;  // its glyphs in the block
  float right = 0.0f;               // where its text ends, before alignment
  bool empty = true;
};

bool dropped(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD || cp == 0x200B || cp == 0xFEFF;
}

class Layouter {
 public:
  Layouter(const FontSet& fonts, float maxWidth, const Style& style)
      : fonts_(fonts),
        style_(style),
        wrap_(std::isfinite(maxWidth) && maxWidth > 0.0f),
        maxWidth_(maxWidth) {}

  // Appends decoded text in a face to the paragraph being gathered.
  void add(std::u32string_view text, Face face, float size) {
    for (char32_t cp : text) {
      if (cp == '\t') cp = ' ';
      if (dropped(cp)) continue;
      Item it;
      if (cp == ' ') {
        const Font::Impl& f = fonts_.face(face).impl();
        it.font = &f;
        it.glyph = f.glyph(' ');
        it.face = face;
        it.cp = ' ';
        it.space = true;
      } else if (cp == 0xA0) {
        // A no-break space joins a number to its unit: a letter to the line breaker, drawn as
        // nothing and as wide as a space, whether or not the face has a glyph of its own.
        const Font::Impl& f = fonts_.face(face).impl();
        const std::uint16_t own = f.glyph(0xA0);
        it.font = &f;
        it.glyph = own ? own : f.glyph(' ');
        it.face = face;
        it.cp = 0xA0;
      } else {
        detail::Resolved r = detail::resolve(fonts_, face, cp);
        it.font = r.font;
        it.glyph = r.glyph;
        it.face = r.face;
        it.cp = r.cp;
      }
      float scale = it.font->emScale * size;
      it.advance = it.font->advanceUnits(it.glyph) * scale;
      if (!items_.empty()) {
        const Item& prev = items_.back();
        it.x = prev.x + prev.advance;
        if (prev.font == it.font && !it.font->tables.kerning.empty())
          it.x += it.font->kernUnits(prev.cp, prev.glyph, it.cp, it.glyph) * scale;
      }
      items_.push_back(it);
    }
  }

  // Lays the gathered paragraph out in lines from the current top, its text `indent` in, with
  // `marks` (x from the block's left) on its first baseline.
  void paragraph(float size, float indent, const std::vector<Glyph>& marks = {}) {
    const Font& regular = fonts_.face(Face::Regular);
    float advance = style_.lineHeight * size;
    float ascent = regular.ascent(size), descent = regular.descent(size);
    float baseline = (advance - (ascent - descent)) * 0.5f + ascent;
    float avail = maxWidth_ - indent;

    const std::size_t n = items_.size();
    std::size_t s = 0;
    bool firstLine = true;
    do {
      std::size_t end = n, next = n;
      std::size_t lastBreak = n;
      for (std::size_t i = s; i < n; ++i) {
        const Item& it = items_[i];
        if (it.space) {
          if (i > s && !items_[i - 1].space) lastBreak = i;
          continue;
        }
        if (wrap_ && i > s && it.x + it.advance - items_[s].x > avail + kFitSlack) {
          if (lastBreak != n) {
            end = lastBreak;
            next = lastBreak;
            while (next < n && items_[next].space) ++next;
          } else {
            end = next = i;
          }
          break;
        }
      }
      while (end > s && items_[end - 1].space) --end;

      Line line;
      line.first = block_.glyphs.size();
      float top = y_;
      if (firstLine) {
        for (Glyph g : marks) {
          g.y = top + baseline;
          block_.glyphs.push_back(g);
        }
        line.empty = marks.empty();
      }
      float origin = s < n ? items_[s].x : 0.0f;
      for (std::size_t i = s; i < end; ++i) {
        const Item& it = items_[i];
        if (it.space) continue;
        block_.glyphs.push_back(
            Glyph{it.cp, it.face, size, indent + it.x - origin, top + baseline});
      }
      if (end > s) {
        line.right = indent + items_[end - 1].x + items_[end - 1].advance - origin;
        line.empty = false;
      }
      line.last = block_.glyphs.size();
      lines_.push_back(line);
      y_ += advance;
      s = next;
      firstLine = false;
    } while (s < n);
    items_.clear();
  }

  void gap(float pixels) { y_ += pixels; }
  bool started() const { return !lines_.empty(); }

  Block finish() {
    float widest = 0.0f;
    for (const Line& l : lines_)
      if (!l.empty) widest = std::max(widest, l.right);
    float field = wrap_ ? maxWidth_ : widest;
    float k = style_.align == Align::Center ? 0.5f : style_.align == Align::Right ? 1.0f : 0.0f;
    float left = std::numeric_limits<float>::max(), right = 0.0f;
    for (const Line& l : lines_) {
      if (l.empty) continue;
      float shift = k == 0.0f ? 0.0f : std::max(0.0f, (field - l.right) * k);
      for (std::size_t i = l.first; i < l.last; ++i) block_.glyphs[i].x += shift;
      left = std::min(left, shift);
      right = std::max(right, shift + l.right);
    }
    if (left > right) left = right = 0.0f;
    block_.left = left;
    block_.width = right - left;
    block_.height = y_;
    block_.lines = static_cast<int>(lines_.size());
    return std::move(block_);
  }

  void reserve(std::size_t n) {
    block_.glyphs.reserve(n);
    items_.reserve(std::min<std::size_t>(n, 4096));
  }
  float measure(std::u32string_view text, Face face, float size) {
    add(text, face, size);
    float w = items_.empty() ? 0.0f : items_.back().x + items_.back().advance;
    items_.clear();
    return w;
  }
  void glyphsOf(std::u32string_view text, Face face, float size, float x, std::vector<Glyph>& out) {
    add(text, face, size);
    for (const Item& it : items_)
      if (!it.space) out.push_back(Glyph{it.cp, it.face, size, x + it.x, 0.0f});
    items_.clear();
  }

 private:
  const FontSet& fonts_;
  const Style& style_;
  bool wrap_;
  float maxWidth_;
  std::vector<Item> items_;
  std::vector<Line> lines_;
  Block block_;
  float y_ = 0.0f;
};

Face bodyFace(Face span, Face base) {
  return span == Face::Regular ? base : span;
}

std::u32string numberLabel(int n) {
  std::string s = std::to_string(n) + ".";
  return std::u32string(s.begin(), s.end());
}

// Powers written "10^22" in the markup read as a raised exponent: the digits (and a minus) after
// the caret become their superscript forms, which the interface's font has.
std::string raiseExponents(std::string_view utf8) {
  static const char* const kSuper[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                       "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const bool minus =
        i + 2 < utf8.size() && utf8[i + 1] == '-' && utf8[i + 2] >= '0' && utf8[i + 2] <= '9';
    const bool digit = i + 1 < utf8.size() && utf8[i + 1] >= '0' && utf8[i + 1] <= '9';
    if (utf8[i] != '^' || !(digit || minus)) {
      out += utf8[i];
      continue;
    }
    ++i;
    if (utf8[i] == '-') {
      out += "\u207B";
      ++i;
    }
    for (; i < utf8.size() && utf8[i] >= '0' && utf8[i] <= '9'; ++i) out += kSuper[utf8[i] - '0'];
    --i;
  }
  return out;
}

void layoutMarkup(Layouter& out, std::string_view utf8, const Style& style) {
  std::vector<Paragraph> paragraphs = parseMarkup(raiseExponents(utf8));
  const float body = style.size;
  const float line = style.lineHeight * body;
  using Kind = Paragraph::Kind;
  auto heading = [](Kind k) { return k == Kind::Heading || k == Kind::Subheading; };

  float numberIndent = 0.0f;  // of the run of numbered items being laid out
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    const Paragraph& para = paragraphs[p];
    if (p > 0) {
      Kind prev = paragraphs[p - 1].kind;
      if (heading(para.kind))
        out.gap(kHeadingGap * line);
      else if (heading(prev))
        out.gap(kAfterHeadingGap * line);
      else if (prev == para.kind && (para.kind == Kind::Bullet || para.kind == Kind::Numbered))
        out.gap(kItemGap * line);
      else
        out.gap(kParagraphGap * line);
    }

    float size = body;
    Face base = style.face;
    if (para.kind == Kind::Heading) size = body * kHeadingScale, base = Face::Bold;
    if (para.kind == Kind::Subheading) size = body * kSubheadingScale, base = Face::Bold;

    float indent = 0.0f;
    std::vector<Glyph> marks;
    if (para.kind == Kind::Bullet) {
      indent = kItemIndent * body;
      out.glyphsOf(U"\u2022", Face::Regular, body, kBulletX * body, marks);
    } else if (para.kind == Kind::Numbered) {
      if (p == 0 || paragraphs[p - 1].kind != Kind::Numbered) {
        // One indent for the whole list, so that its texts line up.
        float widest = 0.0f;
        for (std::size_t q = p; q < paragraphs.size() && paragraphs[q].kind == Kind::Numbered; ++q)
          widest =
              std::max(widest, out.measure(numberLabel(paragraphs[q].number), style.face, body));
        numberIndent = std::max(kItemIndent * body, widest + kNumberGap * body);
      }
      indent = numberIndent;
      std::u32string label = numberLabel(para.number);
      float w = out.measure(label, style.face, body);
      out.glyphsOf(label, style.face, body, indent - kNumberGap * body - w, marks);
    }
    for (const Span& span : para.spans)
      out.add(decodeUtf8(span.text), bodyFace(span.face, base), size);
    out.paragraph(size, indent, marks);
  }
}

}  // namespace

Block layout(const FontSet& fonts, std::string_view utf8, float maxWidth, const Style& style) {
  if (!fonts.regular || !(style.size > 0.0f) || !std::isfinite(style.size)) return {};
  Layouter out(fonts, maxWidth, style);
  out.reserve(utf8.size());
  if (style.markup) {
    layoutMarkup(out, utf8, style);
    return out.finish();
  }
  std::u32string text = decodeUtf8(utf8);
  if (text.empty()) return {};
  std::u32string_view rest = text;
  for (;;) {
    std::size_t nl = rest.find(U'\n');
    out.add(rest.substr(0, nl), style.face, style.size);
    out.paragraph(style.size, 0.0f);
    if (nl == std::u32string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return out.finish();
}

}  // namespace text
