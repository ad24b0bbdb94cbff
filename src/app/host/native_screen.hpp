#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "app/drive/driver.hpp"

namespace engine {
struct Platform;
}

namespace app {

class HostCore;

// What only a host itself can do, which the core asks of it: the size of its drawable, its
// native events, showing a frame, its own services (sound, links, settings, the clipboard),
// waiting for the reader. A host with nothing to add for a call leaves it as it is here.
class NativeScreen {
 public:
  virtual ~NativeScreen() = default;
  // The drawable's size now, in pixels.
  virtual glm::ivec2 drawableSize() const = 0;
  // Drawable pixels per logical pixel of the window (per CSS pixel of the page): the
  // interface's unit, so that its text and targets keep their size on a dense screen.
  virtual float pixelRatio() const { return 1.0f; }
  // Takes in what the display said of the drawable since the last frame (a resize), so that
  // drawableSize is the size it has now; the events stay for poll.
  virtual void catchUp() {}
  // The native events since the last frame, given to the core (HostCore::push). A host whose
  // events arrive on their own (the page's callbacks) pushes them as they come.
  virtual void poll(HostCore&) {}
  // The frame just drawn is to be seen: a swap. The page shows it when its callback returns.
  virtual void show() {}
  // The host's own services for a new run of the engine; the core adds the house ads.
  virtual void configure(engine::Platform&) {}
  // Once a frame, before its events are taken in (streamed sound keeps up here).
  virtual void tick() {}
  // The first frame is on the screen (what can wait for it starts here: the sound device).
  virtual void firstShown() {}
  // Sleeps until a native event comes or `ms` milliseconds pass, at most.
  virtual void wait(int ms) { (void)ms; }
  // What the host measures of its frames itself, in place of the core's record.
  virtual std::optional<drive::Json> timing() { return std::nullopt; }
};

}  // namespace app
