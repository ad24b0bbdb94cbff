#pragma once

#include "engine/binding.hpp"

namespace orrery {

// Places its host for the screen's shape: a model large and off to the right on a landscape
// screen sits higher and more central on a portrait one, where the interface takes the lower
// half. Positions are the host's own (relative to its parent); a scale of 0 keeps the host's.
class ShapePosition : public engine::Behaviour {
 public:
  engine::Vec3 landscape{0.0f};
  engine::Vec3 portrait{0.0f};
  float landscapeScale = 0.0f;
  float portraitScale = 0.0f;

  static void declare(engine::Declaration<ShapePosition>& d) {
    d.name("ShapePosition")
        .field<&ShapePosition::landscape>("landscape")
        .field<&ShapePosition::portrait>("portrait")
        .field<&ShapePosition::landscapeScale>("landscapeScale")
        .field<&ShapePosition::portraitScale>("portraitScale")
        .onStart<&ShapePosition::update>()
        .onUpdate<&ShapePosition::update>();
  }

 private:
  void update();
};

}  // namespace orrery
