#pragma once

#include <string>

#include "engine/binding.hpp"

namespace orrery {

class BodyCardPanel;

// A body of a model view that the reader can tap (or reach by Tab and open with Enter): a
// control that follows the body on the screen, with what the body's card says. `record` names
// the body's record in the facts tables, whose size the card draws beside Earth's or the
// Moon's; `reading` is the body's reading, a text the card's "Read more" opens (empty where the
// body has none). `Open` shows the card.
class BodySpot : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> body;  // the model it stands over
  engine::Slot<BodyCardPanel> card;
  engine::Slot<engine::Label> reading;
  std::string title, circles, record, text;

  void Open();

  static void declare(engine::Declaration<BodySpot>& d) {
    d.name("BodySpot")
        .slot<&BodySpot::body>("body")
        .slot<&BodySpot::card>("card")
        .slot<&BodySpot::reading>("reading")
        .field<&BodySpot::title>("title")
        .field<&BodySpot::circles>("circles")
        .field<&BodySpot::record>("record")
        .field<&BodySpot::text>("text")
        .op<&BodySpot::Open>("Open");
  }
};

// The short card of a body of a model view: its name, what it circles, its size beside Earth's
// or the Moon's and a paragraph, with "Read more" where the body has a reading, which opens
// over the card and closes back to it. It is a modal card: the close control, the back key and
// a tap outside it put it away, and the keyboard's focus stays in it while it shows. It leaves
// the screen's own panels and controls as they are. Every frame it keeps the spots of `spots`
// over their bodies, shown while their bodies are, so that what the models do (a drag turns
// them) stays as it was: a press on a spot is a press on the model under it, and only a tap
// opens the card.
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
  engine::Slot<engine::Object> more;  // the reading view over the card
  engine::Slot<engine::Label> moreTitle;
  engine::Slot<engine::Label> moreText;

  void show(BodySpot& spot);
  void ReadMore();
  void CloseMore();
  void Close();
  // The spot whose card shows, or nullptr.
  BodySpot* shownSpot() const;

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
        .slot<&BodyCardPanel::more>("more")
        .slot<&BodyCardPanel::moreTitle>("moreTitle")
        .slot<&BodyCardPanel::moreText>("moreText")
        .op<&BodyCardPanel::ReadMore>("ReadMore")
        .op<&BodyCardPanel::CloseMore>("CloseMore")
        .op<&BodyCardPanel::Close>("Close")
        .onStart<&BodyCardPanel::start>()
        .onLateUpdate<&BodyCardPanel::follow>();
  }

 private:
  void start();
  void follow();
  engine::Ref<engine::Behaviour> shown_;
  bool withBody_ = false;  // the card opened over its body, and closes when the body goes
};

}  // namespace orrery
