#pragma once

#include <string>

#include "engine/binding.hpp"

namespace orrery {

class BodyCardPanel;

// A body of a model view that the reader can tap (or reach by Tab and open with Enter): a
// control that follows the body on the screen, with what the body's card says. `record` names
// the body's record in the facts tables, whose size the card draws beside Earth's or the
// Moon's; `readMore` the operations ("CLASS.OP CLASS.OP") that lead from the model view to the
// body's reading panel, as the screen's own controls would, empty where it has none. `Open`
// shows the card.
class BodySpot : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> body;  // the model it stands over
  engine::Slot<BodyCardPanel> card;
  std::string title, circles, record, text, readMore;

  void Open();

  static void declare(engine::Declaration<BodySpot>& d) {
    d.name("BodySpot")
        .slot<&BodySpot::body>("body")
        .slot<&BodySpot::card>("card")
        .field<&BodySpot::title>("title")
        .field<&BodySpot::circles>("circles")
        .field<&BodySpot::record>("record")
        .field<&BodySpot::text>("text")
        .field<&BodySpot::readMore>("readMore")
        .op<&BodySpot::Open>("Open");
  }
};

// The short card of a body of a model view: its name, what it circles, its size beside Earth's
// or the Moon's and a paragraph, with "Read more" into its reading panel where it has one. It
// is a modal card: the close control, the back key and a tap outside it put it away, and the
// keyboard's focus stays in it while it shows. Every frame it keeps the spots of `spots` over
// their bodies, shown while their bodies are, so that what the models do (a drag turns them)
// stays as it was: a press on a spot is a press on the model under it, and only a tap opens
// the card.
class BodyCardPanel : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> spots;  // the spots' parent, behind the screen's panels
  engine::Slot<engine::Object> screen;
  engine::Slot<engine::Object> card;
  engine::Slot<engine::Label> title;
  engine::Slot<engine::Label> circles;
  engine::Slot<engine::Label> sizes;
  engine::Slot<engine::Label> text;
  engine::Slot<engine::Object> readMore;

  void show(BodySpot& spot);
  void ReadMore();
  void Close();
  // The spot whose card shows, or nullptr.
  const BodySpot* shownSpot() const;

  static void declare(engine::Declaration<BodyCardPanel>& d) {
    d.name("BodyCardPanel")
        .slot<&BodyCardPanel::spots>("spots")
        .slot<&BodyCardPanel::screen>("screen")
        .slot<&BodyCardPanel::card>("card")
        .slot<&BodyCardPanel::title>("title")
        .slot<&BodyCardPanel::circles>("circles")
        .slot<&BodyCardPanel::sizes>("sizes")
        .slot<&BodyCardPanel::text>("text")
        .slot<&BodyCardPanel::readMore>("readMore")
        .op<&BodyCardPanel::ReadMore>("ReadMore")
        .op<&BodyCardPanel::Close>("Close")
        .onStart<&BodyCardPanel::start>()
        .onLateUpdate<&BodyCardPanel::follow>();
  }

 private:
  void start();
  void follow();
  engine::Ref<engine::Behaviour> shown_;
};

}  // namespace orrery
