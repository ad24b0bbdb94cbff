#include "interface/screen_digest.hpp"

#include "engine/frame_digest.hpp"
#include "interface/interface_input.hpp"
#include "platform/common/house_ads.hpp"
#include "render/renderer.hpp"

namespace interface {

std::uint64_t screenDigest(const engine::World& world, const InterfaceInput& input,
                           bool noticeShown, const platform::HouseAds& ads,
                           const render::Renderer& renderer, glm::ivec2 drawable) {
  engine::Digest d;
  engine::addShown(d, world);
  const auto state = input.state();
  d.add(state.hovered);
  d.add(state.pressed);
  d.add(state.focused);
  d.add(noticeShown);
  d.add(ads.showing());
  d.add(ads.closeShown());
  d.add(ads.bannerShown());
  // Not the buffer uploads: drawing makes some every frame.
  const render::Stats stats = renderer.stats();
  d.add(stats.glObjects);
  d.add(stats.textureUploads);
  d.add(drawable.x);
  d.add(drawable.y);
  return d.value();
}

bool awaitsTheClock(bool noticeShown, const platform::HouseAds& ads) {
  return noticeShown || (ads.showing() && !ads.closeShown());
}

}  // namespace interface
