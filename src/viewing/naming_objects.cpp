#include "viewing/naming_objects.hpp"

#include <vector>

#include "engine/camera.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<NamingObjects>();

// The frame's working lists; they keep their room from frame to frame.
struct Scratch {
  std::vector<engine::Vec3> at, seen, from, to;
  std::vector<engine::Object*> turned;
};
thread_local Scratch scratch;
}  // namespace

void NamingObjects::update(const engine::Batch<NamingObjects>& all) {
  Scratch& s = scratch;
  const std::size_t n = all.size();
  const engine::Object& camera = engine::requireMainCamera(all.world());
  s.at.resize(n);
  s.seen.resize(n);
  for (std::size_t i = 0; i < n; ++i) s.at[i] = engine::worldPosition(all[i].host());
  engine::worldToScreen(camera, s.at, all.world().screenSize(), s.seen);
  s.turned.resize(n);
  s.from.resize(n);
  s.to.resize(n);
  std::size_t turned = 0;
  for (std::size_t i = 0; i < n; ++i) {
    NamingObjects& one = all[i];
    try {
      one.LabeledName->position = s.seen[i];
    } catch (const std::exception& e) {
      all.fault(i, e);  // and its host is not turned
      continue;
    }
    s.turned[turned] = &one.host();
    s.from[turned] = s.at[i];
    s.to[turned] = one.lookAtPoint;
    ++turned;
  }
  engine::faceWorldPoints(std::span(s.turned).first(turned), std::span(s.from).first(turned),
                          std::span(s.to).first(turned));
}

}  // namespace orrery
