#pragma once

#include <glm/vec2.hpp>

#include "engine/binding.hpp"

namespace orrery {

// How much narrower than `portraitAspect` a tall screen is: the screen's width over height
// divided by it, or 1 on a screen as wide or wider, one that is not tall, or with no aspect.
float narrowScreenShrink(const glm::vec2& screen, float portraitAspect);

// Places its host for the screen's shape: a model large and off to the right on a landscape
// screen sits higher and more central on a portrait one, where the interface takes the lower
// half. Positions are the host's own (relative to its parent); a scale of 0 keeps the host's.
// With a portrait aspect (width over height, 0 for none), a screen narrower than it keeps the
// width that the portrait placement shows at that aspect: a model's portrait scale is shrunk by
// narrowScreenShrink, and a camera's portrait position moved away from the origin by as much.
// A compact shrink (0 for none) shrinks them at least that much on an upright phone.
class ShapePosition : public engine::Behaviour {
 public:
  engine::Vec3 landscape{0.0f};
  engine::Vec3 portrait{0.0f};
  float landscapeScale = 0.0f;
  float portraitScale = 0.0f;
  float portraitAspect = 0.0f;
  float compactShrink = 0.0f;

  static void declare(engine::Declaration<ShapePosition>& d) {
    d.name("ShapePosition")
        .field<&ShapePosition::landscape>("landscape")
        .field<&ShapePosition::portrait>("portrait")
        .field<&ShapePosition::landscapeScale>("landscapeScale")
        .field<&ShapePosition::portraitScale>("portraitScale")
        .field<&ShapePosition::portraitAspect>("portraitAspect")
        .field<&ShapePosition::compactShrink>("compactShrink")
        .onStart<&ShapePosition::update>()
        .onUpdate<&ShapePosition::update>();
  }

 private:
  void update();
};

}  // namespace orrery
