#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/styles.hpp"

namespace engine {

// A rectangle on the screen in pixels from the bottom-left corner, as every screen point of the
// engine.
struct Rect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  float right() const { return x + w; }
  float top() const { return y + h; }
  bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool empty() const { return w <= 0.0f || h <= 0.0f; }
  Rect intersect(const Rect& o) const;
};

// Where an interface object sits in its parent's rectangle and how it arranges its children, in
// density-independent pixels (dp): a CSS pixel on the page, a logical pixel of the window.
struct Placement {
  // The anchors are fractions of the parent's rectangle from its bottom-left corner; apart
  // they stretch the object with the parent, together they pin a point of it.
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};   // the point of the object placed at the anchor, fractions of its size
  glm::vec2 size{0.0f};    // added to the anchors' span
  glm::vec2 offset{0.0f};  // moves the pivot, y up

  enum class Stack { None, Vertical, Horizontal, Grid };
  Stack stack = Stack::None;
  int columns = 1;          // a grid's columns
  float spacing = 0.0f;     // between stacked children
  glm::vec4 padding{0.0f};  // left, top, right, bottom, inside the rectangle
  bool fit = false;         // the height follows the content (text, stacked children)
  bool scroll = false;      // the children scroll inside the rectangle, clipped to it
  float maxHeight = 0.0f;   // a fitted height stops here (0: no limit), then scrolls
  float maxWidth = 0.0f;    // a stretched width stops here (0: no limit)
  bool free = false;        // placed by its anchors even inside a stacking parent
  int align = -1;           // the text's alignment on this shape (Widget::Align), -1: the widget's
};

// The class of a screen the placements are chosen by: taller than wide or not, and compact (a
// phone: the shorter side under 600 dp) or not.
struct ScreenShape {
  bool portrait = false;
  bool compact = false;
};

// An interface object: its placement for each screen shape, how the interface pass draws it,
// and what the layout worked out for the current screen.
struct Widget {
  Placement landscape;
  std::optional<Placement> portrait;  // a taller-than-wide screen; the landscape one otherwise
  // A phone's screen (compact), held either way up: the scene file's "compact" keys over the
  // landscape and over the portrait placement; the placement of its shape otherwise.
  std::optional<Placement> compact;
  std::optional<Placement> compactPortrait;
  Style style = Style::None;  // how it is drawn: its row of styleTable()
  float textSize = 18.0f;     // dp
  enum class Align { Left, Center, Right } align = Align::Left;
  bool markup = false;  // the label's text is the small markup of the text stack
  bool blocks = true;   // a press on it stops here rather than reaching the models behind
  // Set by the behaviour of a modal card that keeps the back key: while it is the front modal
  // the key presses its close control (once that shows) and reaches nothing behind it.
  bool backCloses = false;
  // Set by the same kind of behaviour: a tap beside the card, on what it dims, closes it too.
  bool outsideCloses = false;
  // A control laid over a model (a body's tap target): a press on it is a press on the model,
  // which a drag still turns; a tap presses the control.
  bool overModels = false;

  // ---- worked out by layoutInterface ----
  Rect rect;  // where it is drawn, after animation
  Rect clip;  // what of it shows (scroll views clip their content)
  Rect hit;   // where a press reaches it: its rectangle grown to a finger's size where smaller
  bool laidOut = false;
  bool laidOutBefore = false;  // by the layout before: a panel shown again starts at its top
  float opacity = 1.0f;
  float scale = 1.0f;          // screen pixels per dp
  float contentHeight = 0.0f;  // scroll views: the height of what they hold, pixels
  float scrollOffset = 0.0f;   // scroll views: how far the content is scrolled up, pixels
  float scrollRoom = 0.0f;     // scroll views: how far it can scroll
  int order = 0;               // drawing order, back to front

  const Placement& placement(ScreenShape shape) const {
    if (shape.compact && compact) return shape.portrait ? *compactPortrait : *compact;
    return shape.portrait && portrait ? *portrait : landscape;
  }
  Align alignFor(ScreenShape shape) const {
    const int a = placement(shape).align;
    return a < 0 ? align : static_cast<Align>(a);
  }
};

}  // namespace engine
