#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {
class World;
}
namespace render {
class Renderer;
}

namespace interface {

class InterfaceInput;

// Frames in a row that show nothing new before a host stops drawing until input or a timer: a
// behaviour started in one frame acts on the screen in the next.
constexpr int kQuietFramesBeforeRest = 3;

// What a host shows over the scene and its interface: the notice, the house card (any card, by
// its address; none: null), whether the card's close control is out yet, the banner.
struct Overlays {
  bool notice = false;
  const void* card = nullptr;
  bool cardCloseShown = false;
  bool banner = false;
};

// What changes on the host's clock, not the world's, and so keeps it drawing while nothing in
// the scene moves: the notice fading, the house card's close control about to appear.
bool awaitsTheClock(const Overlays& overlays);

// What the next frame would show: the world's part, and what a host draws over it (the control
// under the pointer, the notice, the house card, maps and pictures that arrived, the drawable's
// size). A frame whose digest is the last drawn one's would draw the same pixels.
std::uint64_t screenDigest(const engine::World& world, const InterfaceInput& input,
                           const Overlays& overlays, const render::Renderer& renderer,
                           glm::ivec2 drawable);

}  // namespace interface
