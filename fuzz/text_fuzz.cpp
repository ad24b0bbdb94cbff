// The text stack: markup parsed and laid out with the shipped interface font, in a width and
// a style that the input's first bytes choose.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_support.hpp"
#include "interface/font_measure.hpp"
#include "text/text.hpp"

namespace {

const text::FontSet& fonts() {
  static const interface::LoadedFonts loaded = [] {
    std::string error;
    auto f = interface::loadFonts(fuzz::assets().string(), error);
    if (!f.set.regular) {
      std::fprintf(stderr, "text_fuzz: %s\n", error.c_str());
      std::abort();
    }
    return f;
  }();
  return loaded.set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  // Width: any float the bytes make (NaN, infinities, negatives included); size and style
  // from the next two bytes.
  float width = 0.0f;
  std::memcpy(&width, data, sizeof width);
  text::Style style;
  style.size = 1.0f + static_cast<float>(data[4] % 96);
  style.align = static_cast<text::Align>(data[5] % 3);
  style.markup = (data[5] & 4) != 0;
  style.face = static_cast<text::Face>((data[5] >> 3) % 3);
  const std::string_view body = fuzz::text(data + 6, size - 6);

  const auto paragraphs = text::parseMarkup(body);
  const text::Block block = text::layout(fonts(), body, width, style);
  // What the layout promises: finite numbers, glyphs within the block's lines.
  if (!std::isfinite(block.width) || !std::isfinite(block.height) || block.lines < 0) {
    std::abort();
  }
  for (const text::Glyph& g : block.glyphs) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) std::abort();
  }
  (void)paragraphs;
  return 0;
}
