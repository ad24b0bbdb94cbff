#pragma once

#include <string_view>
#include <vector>

#include "engine/widget.hpp"

namespace engine {

class Object;
class World;

// How tall a text is when wrapped in a width; the host brings the fonts it draws with, so the
// headless driver and the window lay out the same rectangles.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Pixels from the top of the first line to the bottom of the last, at `size` pixels.
  virtual float height(std::string_view text, bool markup, float width, float size) = 0;
  // The width of the widest line when nothing wraps it.
  virtual float width(std::string_view text, bool markup, float size) = 0;
};

// A measure that needs no font: an average glyph of half the size, lines of 1.35 sizes.
class RoughMeasure : public TextMeasure {
 public:
  float height(std::string_view text, bool markup, float width, float size) override;
  float width(std::string_view text, bool markup, float size) override;
};

// A phone's screen: its shorter side is under this many dp.
constexpr float kCompactDp = 600.0f;
// What a phone's screen keeps clear at its sides, dp.
constexpr float kCompactMarginDp = 8.0f;
// The least a control's touch area spans either way, dp.
constexpr float kTouchDp = 48.0f;

// The screen class the world's screen is in, by its size and pixel ratio.
ScreenShape screenShape(const World& world);
// Screen pixels per dp of the interface: the pixel ratio, a little less or more on tablets and
// desktops far from a 720 dp shorter side.
float interfaceScale(const World& world);

// Works out the rectangle of every shown interface object of the scene for the world's screen
// size: placements for its shape, stacks, fitted heights, scroll views, and the slide and fade
// of panel animations. Objects without a widget pass their parent's rectangle on.
void layoutInterface(World& world, TextMeasure& measure);

// The shown interface objects in drawing order, back to front, as the last layout left them.
std::vector<Object*> interfaceObjects(const World& world);

// A modal card (style "card"): while one shows, only it and what lies in front of it take
// presses, hovering, scrolling and the keyboard's focus; what it stands over is dimmed.
bool isModal(const Widget& w);
// The front-most modal card shown, or nullptr.
Object* frontModal(const World& world);

// What a press at `point` lands on among the interface objects: the front-most shown control
// under it (or, where none is drawn there, the nearest whose touch area, Widget::hit, covers it),
// or the front-most blocking widget (a panel) that covers it; nullptr where the interface leaves
// the models free. While a modal card shows, nothing behind it is reached: a press outside it and
// what lies in front of it lands on the card.
Object* interfaceHit(const World& world, glm::vec2 point);

// The front-most scroll view under `point`, for wheels and drags.
Object* scrollViewAt(const World& world, glm::vec2 point);
// Scrolls a scroll view by `pixels` (screen pixels) (positive: the content moves up, later text
// comes into view), held within its content.
void scrollBy(Object& view, float pixels);

// The animation of a panel by its clip's name, at `t` from 0 to 1 of its length: how far it
// has slid (dp, y up) and how opaque it is. Clips named "...slide-in..." rise
// and fade in, "...fade-in..." fade in, "...fold-away..." or "...fade-out..." fade out and
// sink; an ease-out curve throughout. Other clips do not move the panel.
struct PanelMotion {
  glm::vec2 offset{0.0f};
  float opacity = 1.0f;
};
PanelMotion panelMotion(std::string_view clip, float t);

}  // namespace engine
