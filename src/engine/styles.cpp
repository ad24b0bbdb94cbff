/*
 * Holds the fixed table of interface looks, one row per style, and answers lookups in it by enum
 * value or by scene-file name. Small constexpr builders fill the rows from a shared palette,
 * leaving whatever they don't set at the StyleInfo defaults. A row's position is its enum value,
 * which the static assertions check at compile time, so a lookup by value is plain indexing.
 * Nothing here changes at run time, so the functions share no mutable state and need no order of
 * calls.
 */
#include "engine/styles.hpp"

#include <array>

namespace engine {

namespace {

// The palette of the visual brief.
constexpr StyleColor kText = styleHex(0xEEF2FF);
constexpr StyleColor kTextSoft = styleHex(0xB4BEDC);
constexpr StyleColor kOnAccent = styleHex(0x061226);
constexpr StyleColor kAccent = styleHex(0x4FD1FF);
constexpr StyleColor kGlass = styleHex(0x0E1430, 0.85f);
// The same RGB as kGlass with styleHex's default alpha of 1; change the two together to keep the
// hue alike.
constexpr StyleColor kOpaqueGlass = styleHex(0x0E1430);
constexpr StyleColor kGlassBorder{1.0f, 1.0f, 1.0f, 0.12f};
constexpr StyleColor kClear{};
// A control's tint of the accent, faint at rest and stronger under the pointer.
constexpr StyleColor kTint{0.31f, 0.82f, 1.0f, 0.10f};
// The RGB of these tints is kAccent written as fractions: 0x4F / 255 is about 0.31 and 0xD1 / 255
// about 0.82. A new accent must be carried over by hand; only alpha tells the tints apart.
constexpr StyleColor kTintHover{0.31f, 0.82f, 1.0f, 0.22f};
constexpr StyleColor kTintPressed{0.31f, 0.82f, 1.0f, 0.34f};
constexpr StyleColor kTintBorder{0.31f, 0.82f, 1.0f, 0.35f};
constexpr StyleColor kTintBorderHover{0.31f, 0.82f, 1.0f, 0.7f};

constexpr StyleInfo text(Style s, const char* name, const char* use, StyleFace face,
                         StyleColor color) {
  return {.style = s, .name = name, .use = use, .textOnly = true, .face = face, .text = color};
}

// Veil and modal stay at their defaults, so even the Dim row darkens by its fill alone and does
// not hold the input.
constexpr StyleInfo flat(Style s, const char* name, const char* use, StyleColor fill) {
  return {.style = s, .name = name, .use = use, .surface = Surface::Flat, .fill = fill};
}

// A card and a reading panel are opaque, so that the text under them does not show through,
// not even as a ghost; the model turns on behind a reading panel, dimmed, and what a card
// stands over recedes further, so that nothing behind it seems to be within reach.
constexpr StyleInfo panel(Style s, const char* name, const char* use, StyleColor fill, float veil) {
  // Modal follows from the veil: Card (0.62) and Reading (0.4) hold the input, Panel and Sheet (0)
  // do not. Designated initializers must keep the field order of StyleInfo.
  return {.style = s,
          .name = name,
          .use = use,
          .modal = veil > 0.0f,
          .surface = Surface::Panel,
          .fill = fill,
          .border = kGlassBorder,
          .borderHover = kGlassBorder,
          .radius = 16.0f,
          .shadow = 22.0f,
          .veil = veil};
}

constexpr StyleInfo control(Style s, const char* name, const char* use, StyleColor fill,
                            Corners corners, float radius, float shadow) {
  return {.style = s,
          .name = name,
          .use = use,
          .iconOnly = s == Style::Round,
          .face = s == Style::Round ? StyleFace::Regular : StyleFace::Bold,
          .surface = Surface::Control,
          .fill = fill,
          .hover = kTintHover,
          .pressed = kTintPressed,
          .border = kTintBorder,
          .borderHover = kTintBorderHover,
          .corners = corners,
          .radius = radius,
          .shadow = shadow};
}

// Starts from an ordinary control and then overrides the tinted colours, so the shape and the bold
// face still come from control().
constexpr StyleInfo primary() {
  StyleInfo p =
      control(Style::Primary, "primary", "the one main control of a screen, filled with the accent",
              kAccent, Corners::Pill, 26.0f, 4.0f);
  p.text = kOnAccent;
  p.icon = kOnAccent;
  // A ring of the accent would not show around it.
  p.ring = kText;
  p.hover = styleHex(0x8BE3FF);
  p.pressed = styleHex(0x2AA8D8);
  p.border = kClear;
  p.borderHover = kClear;
  return p;
}

constexpr StyleInfo plain(Style s, const char* name, const char* use, bool iconOnly = false) {
  return {.style = s, .name = name, .use = use, .iconOnly = iconOnly};
}

// None must stay first: its value is 0, and styleInfo falls back to that row. A new style needs
// its row at the same position as its enumerator.
constexpr std::array kStyles{
    text(Style::None, "", "a plain text (no \"style\")", StyleFace::Regular, kText),
    text(Style::Title, "title", "a screen's title", StyleFace::Bold, kText),
    text(Style::Subtitle, "subtitle", "the line under a title", StyleFace::Regular, kTextSoft),
    text(Style::Heading, "heading", "a panel's heading", StyleFace::Bold, kText),
    text(Style::Body, "body", "running text", StyleFace::Regular, kText),
    text(Style::Caption, "caption", "a picture's caption", StyleFace::Regular, kTextSoft),
    text(Style::Label, "label", "a short name beside something", StyleFace::Regular, kText),
    text(Style::Hint, "hint", "a quiet hint of what to do", StyleFace::Regular, kTextSoft),
    panel(Style::Panel, "panel", "a glass panel the scene shows through", kGlass, 0.0f),
    panel(Style::Sheet, "sheet", "a glass sheet, as a panel", kGlass, 0.0f),
    panel(Style::Card, "card", "a modal card: what it covers recedes and is out of reach",
          kOpaqueGlass, 0.62f),
    panel(Style::Reading, "reading",
          "an opaque reading panel over the dimmed model; it holds the input as a card does",
          kOpaqueGlass, 0.4f),
    flat(Style::Dim, "dim", "a veil that dims the screen", StyleColor{0.0f, 0.0f, 0.02f, 0.45f}),
    // Through the gaps between a page's figures the scene's bodies would show as slivers.
    flat(Style::Page, "page", "a page that hides the scene behind its figures",
         styleHex(0x080C1E, 0.97f)),
    flat(Style::Strip, "strip", "a dark band across the screen",
         StyleColor{0.01f, 0.02f, 0.06f, 0.78f}),
    control(Style::Button, "button", "a control with a rounded outline", kTint, Corners::Pill,
            26.0f, 4.0f),
    primary(),
    control(Style::Row, "row", "a row of a list: its picture at the left, its text beside",
            styleHex(0x18224A, 0.78f), Corners::Fixed, 12.0f, 4.0f),
    control(Style::Tile, "tile", "a tile of a grid: its picture above its text",
            styleHex(0x18224A, 0.78f), Corners::Fixed, 16.0f, 10.0f),
    control(Style::Round, "round", "a round control that shows only its icon",
            styleHex(0x0E1430, 0.82f), Corners::Circle, 0.0f, 10.0f),
    plain(Style::Icon, "icon", "a control that is its icon alone, with no surface", true),
    plain(Style::Figure, "figure", "a picture above a caption on a dark strip"),
    plain(Style::Letterbox, "letterbox", "a picture shown whole, not cropped to its box"),
    plain(Style::Sizes, "sizes", "two bodies side by side at their true relative sizes"),
};

constexpr bool inEnumOrder() {
  for (std::size_t i = 0; i < kStyles.size(); ++i) {
    if (static_cast<std::size_t>(kStyles[i].style) != i) return false;
  }
  return true;
}
static_assert(inEnumOrder(), "a style's row stands at its enum's place");
// With the order check this fixes the row count at Sizes + 1. A style added after Sizes must be
// named here instead, or its missing row goes unnoticed.
static_assert(kStyles.back().style == Style::Sizes, "every style has its row");

}  // namespace

std::span<const StyleInfo> styleTable() {
  return kStyles;
}

const StyleInfo& styleInfo(Style s) {
  const auto i = static_cast<std::size_t>(s);
  // A value past the table, such as one cast from a bad integer, gets the None row rather than
  // reading out of bounds.
  return i < kStyles.size() ? kStyles[i] : kStyles[0];
}

// Compares exactly, case included. An empty name matches the None row, so it yields Style::None,
// while an unknown name yields nullopt.
std::optional<Style> styleNamed(std::string_view name) {
  for (const StyleInfo& s : kStyles) {
    if (name == s.name) return s.style;
  }
  return std::nullopt;
}

std::string styleNames() {
  std::string out;
  for (const StyleInfo& s : kStyles) {
    // None's empty name would leave a stray separator, so the list starts "title, subtitle".
    if (*s.name == '\0') continue;
    if (!out.empty()) out += ", ";
    out += s.name;
  }
  return out;
}

bool isLookPicture(std::string_view picture) {
  return picture.empty() || picture == "button" || picture == "panel-glass";
}

}  // namespace engine
