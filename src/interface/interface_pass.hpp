#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/layout.hpp"
#include "interface/facts_sizes.hpp"
#include "render/renderer.hpp"
#include "text/text.hpp"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace interface {

// Where a body's name label of `labelWidth` starts on a screen `screenWidth` wide, for a body
// seen at `x`: centred on the body, but slid in from a side it would run past, by no more than
// keeps the body's point under the name, and `margin` clear of the edge where that allows. A
// body off the screen keeps its label centred on it, off the screen too.
float nameLabelLeft(float x, float labelWidth, float screenWidth, float margin);

// The look of the interface: what each widget style draws, in the colours of the visual brief.
// It reads the scene's interface objects as the layout left them and draws them back to front
// with the renderer's primitives; it knows no window system, so every host shares it.
class InterfacePass {
 public:
  // `content`: the content folder, whose facts tables give the sizes of the bodies for the
  // pictures of a body beside Earth (none drawn without it).
  InterfacePass(render::Renderer& renderer, const text::FontSet& fonts,
                const std::filesystem::path& content = {});

  // What the host's input knows and the drawing shows.
  struct State {
    const engine::Object* hovered = nullptr;
    const engine::Object* pressed = nullptr;
    const engine::Object* focused = nullptr;
    std::string notice;  // a short message at the bottom ("Link copied to the clipboard")
    float noticeOpacity = 0.0f;
  };

  void draw(const engine::World& world, const State& state);
  // The house banner along the bottom edge, when the ad clients show one and no card covers it.
  void drawBanner(const engine::World& world);
  // The bodies' sizes, for the pictures of a body beside Earth (widgets of style "sizes", whose
  // text names the body's record in the facts tables).
  void setFacts(const FactsSizes* facts) { facts_ = facts; }
  // Forget laid-out texts of a scene that is gone.
  void sceneChanged() { cache_.clear(); }

  // A text as the interface lays it out, for measuring.
  const text::Block& block(const std::string& s, bool markup, float width, float size,
                           text::Face face, text::Align align);

 private:
  void drawWidget(const engine::Object& o, const State& state);
  void drawText(const engine::Object& o, const engine::Rect& inner, float opacity);
  void drawNameLabels(const engine::World& world);
  void drawSizes(const engine::Object& o);
  // A figure's caption, laid out to the width given, and the height of the strip it lies on.
  const text::Block& figureCaption(const engine::Object& o, float width);
  float figureStrip(const engine::Object& o, float width);

  render::Renderer& r_;
  const text::FontSet& fonts_;
  engine::ScreenShape portrait_;
  FactsSizes contentFacts_;
  const FactsSizes* facts_ = nullptr;
  struct Key {
    std::string text;
    bool markup;
    float width, size;
    int face, align;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, text::Block, KeyHash> cache_;
};

}  // namespace interface
