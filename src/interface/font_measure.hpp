#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/layout.hpp"
#include "text/text.hpp"

namespace interface {

// Measures texts for the layout with the fonts the interface draws with, so the headless
// driver finds the same rectangles as the window. The layout asks for the same few texts at the
// same sizes every frame, and a text's layout costs far more than the rest of the frame: each
// answer is kept, by text, markup, width and size.
class FontMeasure : public engine::TextMeasure {
 public:
  explicit FontMeasure(const text::FontSet& fonts) : fonts_(fonts) {}
  float height(std::string_view text, bool markup, float width, float size) override;
  float width(std::string_view text, bool markup, float size) override;

 private:
  float measured(std::string_view text, bool markup, float width, float size, bool wide);

  const text::FontSet& fonts_;
  std::unordered_map<std::string, float> known_;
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
