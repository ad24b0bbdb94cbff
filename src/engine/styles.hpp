#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// How an interface object is drawn, named by a scene file's "style". Every look the interface
// has is one row of styleTable(): the layout, the interface pass, the renderer and the content
// check read that row rather than comparing names.
enum class Style : std::uint8_t {
  None,  // no "style": a plain text
  Title,
  Subtitle,
  Heading,
  Body,
  Caption,
  Label,
  Hint,
  Panel,
  Sheet,
  Card,
  Reading,
  Dim,
  Page,
  Strip,
  Button,
  Primary,
  Row,
  Tile,
  Round,
  Icon,
  Figure,
  Letterbox,
  Sizes,
};

// A colour as the interface draws it: straight (not premultiplied) sRGB channels, 0 to 1.
struct StyleColor {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};
constexpr StyleColor styleHex(std::uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

enum class StyleFace : std::uint8_t { Regular, Bold };

// What a style puts under its picture, icon and text.
enum class Surface : std::uint8_t {
  None,     // nothing: text, a picture, a figure
  Flat,     // a square fill (a veil, a page, a strip)
  Panel,    // a rounded panel with a border and a shadow
  Control,  // a rounded control whose fill answers the pointer
};

// How a style's corners are rounded.
enum class Corners : std::uint8_t {
  Fixed,   // `radius` points
  Pill,    // half the height, at most `radius` points
  Circle,  // half the shorter side
};

struct StyleInfo {
  Style style;
  const char* name;  // as a scene file writes it ("" for None)
  const char* use;   // what it is for, one line of docs/scene-files.md

  bool textOnly = false;  // only text, outlined over the scene; never stops a press
  bool modal = false;     // dims what it stands over and holds the input while it shows
  bool iconOnly = false;  // a control of this style shows its icon alone

  StyleFace face = StyleFace::Regular;
  StyleColor text = styleHex(0xEEF2FF);
  StyleColor icon = styleHex(0x4FD1FF);  // a drawn icon on it
  StyleColor ring = styleHex(0x4FD1FF);  // the focus ring around it

  Surface surface = Surface::None;
  StyleColor fill{}, hover{}, pressed{};  // hover and pressed: a control's fill under the pointer
  StyleColor border{}, borderHover{};
  Corners corners = Corners::Fixed;
  float radius = 0.0f;  // points, at scale 1
  float shadow = 0.0f;  // points, at scale 1
  float veil = 0.0f;    // how far what it stands over is dimmed (0: not at all)
};

// Every style, in the order of the enum.
std::span<const StyleInfo> styleTable();
const StyleInfo& styleInfo(Style s);
inline const char* styleName(Style s) {
  return styleInfo(s).name;
}
// The style a scene file names, or nothing for a name no style has.
std::optional<Style> styleNamed(std::string_view name);
// "a, b, c": every name a scene file may give, for a message.
std::string styleNames();

// Picture names that stand for an interface look rather than a picture of the content ("" and
// the look of a control or a panel): nothing is loaded for them.
bool isLookPicture(std::string_view picture);

}  // namespace engine
