#include "viewing/naming_objects.hpp"

#include <vector>

#include "engine/camera.hpp"
#include "engine/world.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<NamingObjects>();

// The frame's working lists; they keep their room from frame to frame.
struct Scratch {
  std::vector<engine::Object*> hosts;
  std::vector<engine::Label*> labels;
  std::vector<engine::Vec3> points, seen;
};
thread_local Scratch scratch;
}  // namespace

void NamingObjects::update(const engine::Batch<NamingObjects>& all) {
  const engine::Object& camera = engine::requireMainCamera(all.world());
  Scratch& s = scratch;
  s.hosts.resize(all.size());
  s.labels.resize(all.size());
  s.points.resize(all.size());
  s.seen.resize(all.size());
  // A label slot that faults stops its own step; the projection before it changes nothing, so
  // the slots are taken first, and the hosts whose labels are there are projected and turned.
  std::size_t n = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    NamingObjects& one = all[i];
    try {
      s.labels[n] = &*one.LabeledName;
    } catch (const std::exception& e) {
      all.fault(i, e);
      continue;
    }
    s.hosts[n] = &one.host();
    s.points[n] = one.lookAtPoint;
    ++n;
  }
  engine::projectAndFace(camera, all.world().screenSize(), std::span(s.hosts).first(n),
                         std::span(s.points).first(n), std::span(s.seen).first(n));
  for (std::size_t i = 0; i < n; ++i) s.labels[i]->position = s.seen[i];
}

}  // namespace orrery
