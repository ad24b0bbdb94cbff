#include "interface/font_measure.hpp"

#include <cstring>
#include <string>

namespace interface {

namespace {

// More texts than all the content shows at once; past it (texts a script made up) the answers
// are dropped and found again, so that memory stays bounded.
constexpr std::size_t kKnownLimit = 4096;

void appendBits(std::string& key, float f) {
  char bits[sizeof f];
  std::memcpy(bits, &f, sizeof f);
  key.append(bits, sizeof f);
}

}  // namespace

float FontMeasure::measured(std::string_view s, bool markup, float width, float size, bool wide) {
  std::string key;
  key.reserve(s.size() + 2 * sizeof(float) + 1);
  key.append(s);
  key.push_back(static_cast<char>((markup ? 1 : 0) | (wide ? 2 : 0)));
  appendBits(key, width);
  appendBits(key, size);
  if (const auto it = known_.find(key); it != known_.end()) return it->second;
  text::Style style;
  style.size = size;
  style.markup = markup;
  const text::Block laid = text::layout(fonts_, s, width, style);
  const float answer = wide ? laid.width : laid.height;
  if (known_.size() >= kKnownLimit) known_.clear();
  known_.emplace(std::move(key), answer);
  return answer;
}

float FontMeasure::height(std::string_view s, bool markup, float width, float size) {
  return measured(s, markup, width, size, false);
}

float FontMeasure::width(std::string_view s, bool markup, float size) {
  return measured(s, markup, 1e9f, size, true);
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
