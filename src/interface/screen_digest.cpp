/*
 * Folds the scene, the input's state, the overlays and two renderer counters into one number for
 * comparing frames, and tells separately when time alone must keep frames coming.
 */
#include "interface/screen_digest.hpp"

#include "engine/frame_digest.hpp"
#include "interface/interface_input.hpp"
#include "render/renderer.hpp"

namespace interface {

std::uint64_t screenDigest(const engine::World& world, const InterfaceInput& input,
                           const Overlays& overlays, const render::Renderer& renderer,
                           glm::ivec2 drawable) {
  // Starts afresh on each call, so the caller has to keep the last value to compare with.
  engine::Digest d;
  engine::addShown(d, world);
  const auto state = input.state();
  d.add(state.hovered);
  d.add(state.pressed);
  d.add(state.focused);
  d.add(overlays.notice);
  d.add(overlays.card);
  d.add(overlays.cardCloseShown);
  d.add(overlays.banner);
  // Not the buffer uploads: drawing makes some every frame.
  const render::Stats stats = renderer.stats();
  d.add(stats.glObjects);
  d.add(stats.textureUploads);
  d.add(drawable.x);
  d.add(drawable.y);
  return d.value();
}

bool awaitsTheClock(const Overlays& overlays) {
  // A card counts only until its close control is out; a banner alone gives false.
  return overlays.notice || (overlays.card && !overlays.cardCloseShown);
}

}  // namespace interface
