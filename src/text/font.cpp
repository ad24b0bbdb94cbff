#include "engine/file_io.hpp"

#include "text/font_impl.hpp"

namespace text {

namespace {

std::unique_ptr<Font::Impl> readImpl(std::vector<std::uint8_t> ttf, const std::string& name,
                                     std::string& error) {
  auto impl = std::make_unique<Font::Impl>();
  impl->bytes = std::move(ttf);
  std::string what;
  if (!detail::readFontTables(impl->bytes, impl->tables, what)) {
    error = name + ": " + what;
    return nullptr;
  }
  if (!stbtt_InitFont(&impl->info, impl->bytes.data(), static_cast<int>(impl->tables.fontStart))) {
    error = name + ": outlines cannot be read";
    return nullptr;
  }
  impl->outlines = true;
  impl->emScale = 1.0f / static_cast<float>(impl->tables.unitsPerEm);
  if (!impl->tables.kerning.empty()) {
    constexpr std::size_t n = Font::Impl::kAscii;
    impl->asciiKern.resize(n * n);
    std::vector<std::uint16_t> glyphs(n);
    for (std::size_t b = 0; b < n; ++b) {
      glyphs[b] = impl->glyph(static_cast<char32_t>(Font::Impl::kAsciiFirst + b));
    }
    for (std::size_t a = 0; a < n; ++a) {
      impl->tables.kerning.row(glyphs[a], glyphs, &impl->asciiKern[a * n]);
    }
  }
  return impl;
}

}  // namespace

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!engine::readFile(path, engine::file_cap::kFont, bytes, error)) return nullptr;
  auto impl = readImpl(std::move(bytes), path, error);
  if (!impl) return nullptr;
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

std::unique_ptr<Font> Font::fromBytes(std::vector<std::uint8_t> ttf, std::string& error) {
  auto impl = readImpl(std::move(ttf), "font data", error);
  if (!impl) return nullptr;
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const Font& Font::blank() {
  static const Font font(std::make_unique<Impl>());
  return font;
}

float Font::ascent(float px) const {
  return float(impl_->tables.ascent) * impl_->emScale * px;
}
float Font::descent(float px) const {
  return float(impl_->tables.descent) * impl_->emScale * px;
}
float Font::lineGap(float px) const {
  return float(impl_->tables.lineGap) * impl_->emScale * px;
}
float Font::advance(char32_t cp, float px) const {
  return impl_->advanceUnits(impl_->glyph(cp)) * impl_->emScale * px;
}
float Font::kerning(char32_t a, char32_t b, float px) const {
  return impl_->kernUnits(a, impl_->glyph(a), b, impl_->glyph(b)) * impl_->emScale * px;
}
bool Font::hasGlyph(char32_t cp) const {
  return impl_->glyph(cp) != 0;
}

const Font& FontSet::face(Face f) const {
  const Font* chosen = f == Face::Bold ? bold : f == Face::Italic ? italic : regular;
  if (!chosen) chosen = regular;
  return chosen ? *chosen : Font::blank();
}

namespace detail {

Resolved resolve(const FontSet& fonts, Face face, char32_t cp) {
  const Font::Impl* own = &fonts.face(face).impl();
  if (std::uint16_t g = own->glyph(cp)) return {own, g, cp, face};
  const Font::Impl* regular = &fonts.face(Face::Regular).impl();
  if (std::uint16_t g = regular->glyph(cp)) return {regular, g, cp, Face::Regular};
  for (char32_t stand : {char32_t{0xFFFD}, char32_t{'?'}})
    if (std::uint16_t g = regular->glyph(stand)) return {regular, g, stand, Face::Regular};
  return {regular, 0, 0xFFFD, Face::Regular};
}

}  // namespace detail
}  // namespace text
