#pragma once

#include <memory>

#include "engine/layout.hpp"
#include "text/text.hpp"

namespace interface {

// Measures texts for the layout with the fonts the interface draws with, so the headless
// driver finds the same rectangles as the window.
class FontMeasure : public engine::TextMeasure {
 public:
  explicit FontMeasure(const text::FontSet& fonts) : fonts_(fonts) {}
  float height(std::string_view text, bool markup, float width, float size) override;
  float width(std::string_view text, bool markup, float size) override;

 private:
  const text::FontSet& fonts_;
};

// The interface's fonts, read from the asset folder (fonts/ui-regular.ttf, ui-bold.ttf,
// ui-italic.ttf). Missing faces fall back to the regular one; without a regular face
// `fonts.regular` stays empty and `error` says why.
struct LoadedFonts {
  std::unique_ptr<text::Font> regular, bold, italic;
  text::FontSet set;
};
LoadedFonts loadFonts(const std::string& assetDir, std::string& error);

}  // namespace interface
