#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/input.hpp"
#include "interface/interface_input.hpp"

namespace app {

// What a reader or the system does to a host's screen, said the same way by every host: each
// host translates its native events into these, in drawable pixels from the bottom-left corner.
struct HostEvent {
  enum class Kind {
    PointerDown,  // the mouse's main button, or a pen
    PointerMove,
    PointerUp,
    Touch,    // one finger of a touch screen: `touch`
    Wheel,    // `amount` lines, positive away from the reader
    Pinch,    // a trackpad pinch: the fingers' distance grows by `amount`
    Key,      // `key`, with `shift`
    Text,     // `text` typed
    Resize,   // the drawable is now `size` pixels
    Focus,    // the screen gained (`focused`) or lost the keyboard
    Suspend,  // the screen cannot be drawn (hidden, its context lost) until Resume
    Resume,
    Expose,  // the display lost what the screen showed: draw it again
    Other,   // anything else of the reader's: nothing to take in, but the host does not rest
    Close,   // the reader closes the screen
  };
  Kind kind = Kind::PointerMove;
  glm::vec2 at{0.0f};
  float amount = 0.0f;
  interface::InterfaceInput::Key key = interface::InterfaceInput::Key::Back;
  bool shift = false;
  bool focused = true;
  engine::Touch touch;
  glm::ivec2 size{0};
  std::string text;

  static HostEvent pointer(Kind kind, glm::vec2 at) {
    HostEvent e;
    e.kind = kind;
    e.at = at;
    return e;
  }
  static HostEvent wheel(glm::vec2 at, float lines) {
    HostEvent e = pointer(Kind::Wheel, at);
    e.amount = lines;
    return e;
  }
  static HostEvent pinch(glm::vec2 at, float factor) {
    HostEvent e = pointer(Kind::Pinch, at);
    e.amount = factor;
    return e;
  }
  static HostEvent finger(const engine::Touch& t) {
    HostEvent e;
    e.kind = Kind::Touch;
    e.touch = t;
    return e;
  }
  static HostEvent pressKey(interface::InterfaceInput::Key key, bool shift = false) {
    HostEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.shift = shift;
    return e;
  }
  static HostEvent of(Kind kind) {
    HostEvent e;
    e.kind = kind;
    return e;
  }
};

}  // namespace app
