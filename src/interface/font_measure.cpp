#include "interface/font_measure.hpp"

#include <string>

namespace interface {

float FontMeasure::height(std::string_view s, bool markup, float width, float size) {
  text::Style style;
  style.size = size;
  style.markup = markup;
  return text::layout(fonts_, s, width, style).height;
}

float FontMeasure::width(std::string_view s, bool markup, float size) {
  text::Style style;
  style.size = size;
  style.markup = markup;
  return text::layout(fonts_, s, 1e9f, style).width;
}

LoadedFonts loadFonts(const std::string& assetDir, std::string& error) {
  LoadedFonts f;
  const std::string dir = assetDir + "/fonts/";
  f.regular = text::Font::load(dir + "ui-regular.ttf", error);
  if (!f.regular) return f;
  std::string ignored;
  f.bold = text::Font::load(dir + "ui-bold.ttf", ignored);
  f.italic = text::Font::load(dir + "ui-italic.ttf", ignored);
  f.set.regular = f.regular.get();
  f.set.bold = f.bold ? f.bold.get() : f.regular.get();
  f.set.italic = f.italic ? f.italic.get() : f.regular.get();
  return f;
}

}  // namespace interface
