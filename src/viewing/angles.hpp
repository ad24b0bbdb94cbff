#pragma once

#include <cstddef>
#include <vector>

#include "engine/binding.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"

namespace orrery {

// π/180 as the spin and drag steps write it. Every one of them multiplies its speed by this
// factor, whether the turn it feeds takes radians or degrees.
inline constexpr float kRadiansPerDegree = 0.017453292f;

// The spins take their step for all shown behaviours of a class at once: these lists carry
// the hosts and the angles of their turns to the engine, and keep their room from frame to
// frame.
struct SpinLists {
  std::vector<engine::Object*> hosts;
  std::vector<float> first, second;
};
SpinLists& spinLists(std::size_t count);

// The steps that two behaviours share word for word. Each computes its angles into the
// behaviour's own rotX and rotY, multiplied in the order given, then turns the behaviour's host.

// The spin of EarthRotation and MercuryRotate, for every shown one of class C: about world up
// by -rotX, then about world down by +rotY, through the host's pivot (radians).
template <class C>
void spinAboutWorldUp(const engine::Batch<C>& all, float C::*rotSpeed, float C::*rotX,
                      float C::*rotY) {
  const float dt = all.world().deltaTime();
  SpinLists& s = spinLists(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    C& c = all[i];
    c.*rotX = c.*rotSpeed * dt * kRadiansPerDegree;
    c.*rotY = c.*rotSpeed * dt * kRadiansPerDegree;
    s.hosts[i] = &c.host();
    s.first[i] = -(c.*rotX);
    s.second[i] = c.*rotY;
  }
  engine::turnAll(s.hosts, {engine::aboutWorldAxis(engine::kWorldUp, s.first),
                            engine::aboutWorldAxis(engine::kWorldDown, s.second)});
}

// The drag step of RotatioinManual and ClampedPinchZoom: the pointer axes "Mouse X" and
// "Mouse Y" times speed and frame time; about world up by -rotX, then world right by +rotY.
void dragTurn(engine::Behaviour& b, float rotSpeed, float& rotX, float& rotY);

}  // namespace orrery
