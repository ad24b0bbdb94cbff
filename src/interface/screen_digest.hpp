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

// What the next frame would show: the world's part, and what a host draws over it (the control
// under the pointer, the notice, the house card, maps and pictures that arrived, the drawable's
// size). A frame whose digest is the last drawn one's would draw the same pixels.
std::uint64_t screenDigest(const engine::World& world, const InterfaceInput& input,
                           bool noticeShown, const platform::HouseAds& ads,
                           const render::Renderer& renderer, glm::ivec2 drawable);

}  // namespace interface
