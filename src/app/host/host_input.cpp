// The host's events into the interface's input: the same for a mouse, a trackpad, a touch
// screen and a keyboard on every host.
#include <algorithm>

#include "app/host/host_core.hpp"

namespace app {

void HostCore::push(const HostEvent& e) {
  using K = HostEvent::Kind;
  ++inputs_;
  switch (e.kind) {
    case K::Resize:
      // The frame about to run lays the interface out for the new size.
      if (driver_) {
        driver_->screenWidth = std::max(1, e.size.x);
        driver_->screenHeight = std::max(1, e.size.y);
        driver_->pixelRatio = pixelRatio();
      }
      exposed_ = true;
      break;
    case K::Focus:
    case K::Text:
      break;  // nothing of the interface takes typed text or follows the keyboard's focus yet
    case K::Suspend:
      suspended_ = true;
      break;
    case K::Resume:
      suspended_ = false;
      exposed_ = true;
      break;
    case K::Expose:
      exposed_ = true;
      break;
    case K::Close:
      closed_ = true;
      break;
    default:
      events_.push_back(e);
      break;
  }
  if (wake_) wake_();
}

// The events since the last frame, in the order they came.
void HostCore::pump(engine::World& world) {
  std::vector<engine::Touch> touches;
  std::vector<HostEvent> events;
  events.swap(events_);
  for (const HostEvent& e : events) {
    switch (e.kind) {
      case HostEvent::Kind::PointerDown:
        input_.pointerDown(world, e.at);
        break;
      case HostEvent::Kind::PointerMove:
        input_.pointerMove(world, e.at);
        break;
      case HostEvent::Kind::PointerUp:
        input_.pointerUp(world, e.at);
        break;
      case HostEvent::Kind::Wheel:
        input_.wheel(world, e.at, e.amount);
        break;
      case HostEvent::Kind::Pinch:
        input_.pinch(world, e.at, e.amount);
        break;
      case HostEvent::Kind::Key:
        input_.key(world, e.key, e.shift);
        break;
      case HostEvent::Kind::Touch:
        fingers(world, e.touch, touches);
        break;
      default:
        break;
    }
  }
  if (!touches.empty()) input_.touches(std::move(touches));
}

// Touch screen fingers: the touches of the frame, ordered by id with the first finger first,
// and the first finger also as the interface's pointer, so a tap presses a control.
void HostCore::fingers(engine::World& world, engine::Touch t, std::vector<engine::Touch>& touches) {
  if (t.phase == engine::Touch::Phase::Began && firstFinger_ < 0) firstFinger_ = t.id;
  if (t.id == firstFinger_) {
    if (t.phase == engine::Touch::Phase::Began) input_.pointerDown(world, t.position);
    if (t.phase == engine::Touch::Phase::Moved) input_.pointerMove(world, t.position);
    if (t.phase == engine::Touch::Phase::Ended) {
      input_.pointerUp(world, t.position);
      firstFinger_ = -1;
    }
  }
  for (auto& k : touches) {
    if (k.id == t.id) {
      k.position = t.position;
      k.delta += t.delta;
      if (t.phase != engine::Touch::Phase::Moved) k.phase = t.phase;
      return;
    }
  }
  touches.push_back(t);
  std::stable_sort(touches.begin(), touches.end(),
                   [&](const engine::Touch& a, const engine::Touch& b) {
                     return (a.id == firstFinger_) > (b.id == firstFinger_);
                   });
}

}  // namespace app
