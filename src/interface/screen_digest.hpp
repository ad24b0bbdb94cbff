#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {
class World;
}
namespace platform {
class HouseAds;
}
namespace render {
class Renderer;
}

namespace interface {

class InterfaceInput;

// Frames in a row that show nothing new before a host stops drawing until input or a timer: a
// behaviour started in one frame acts on the screen in the next.
constexpr int kQuietFramesBeforeRest = 3;

// What changes on the host's clock, not the world's, and so keeps it drawing while nothing in
// the scene moves: the notice fading, the house card's close control about to appear.
bool awaitsTheClock(bool noticeShown, const platform::HouseAds& ads);

// What the next frame would show: the world's part, and what a host draws over it (the control
// under the pointer, the notice, the house card, maps and pictures that arrived, the drawable's
// size). A frame whose digest is the last drawn one's would draw the same pixels.
std::uint64_t screenDigest(const engine::World& world, const InterfaceInput& input,
                           bool noticeShown, const platform::HouseAds& ads,
                           const render::Renderer& renderer, glm::ivec2 drawable);

}  // namespace interface
