#pragma once

#include <string>

#include "engine/binding.hpp"

namespace orrery {

// The house card of the app's own advertising, as a panel of the scene: it shows while the
// platform shows a card, with that card's picture, title and sentence, and its close control
// once the platform lets the reader close it. `Accept` takes the reader to the card's topic;
// `Close` puts the card away. A host without cards of its own to show leaves it hidden.
class HouseCardPanel : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> screen;  // the card with what it hides behind it
  engine::Slot<engine::Object> card;    // the modal card itself
  engine::Slot<engine::Object> picture;
  engine::Slot<engine::Label> title;
  engine::Slot<engine::Label> text;
  engine::Slot<engine::Object> close;

  void Accept();
  void Close();

  static void declare(engine::Declaration<HouseCardPanel>& d) {
    d.name("HouseCardPanel")
        .slot<&HouseCardPanel::screen>("screen")
        .slot<&HouseCardPanel::card>("card")
        .slot<&HouseCardPanel::picture>("picture")
        .slot<&HouseCardPanel::title>("title")
        .slot<&HouseCardPanel::text>("text")
        .slot<&HouseCardPanel::close>("close")
        .op<&HouseCardPanel::Accept>("Accept")
        .op<&HouseCardPanel::Close>("Close")
        .onStart<&HouseCardPanel::start>()
        .onUpdate<&HouseCardPanel::follow>();
  }

 private:
  void start();
  void follow();
  std::string shownPicture_;
};

}  // namespace orrery
