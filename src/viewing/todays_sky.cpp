#include "viewing/todays_sky.hpp"

#include <array>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "viewing/planet_orbits.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<TodaysSky>();

using Member = engine::Slot<engine::Object> TodaysSky::*;
constexpr std::array<Member, sky::kPlanets> kPlanetSlots = {
    &TodaysSky::mercury, &TodaysSky::venus,  &TodaysSky::earth,  &TodaysSky::mars,
    &TodaysSky::jupiter, &TodaysSky::saturn, &TodaysSky::uranus, &TodaysSky::neptune,
};

// The shortest turn that takes world up to the unit vector `to` (an orbit's pole is never far
// from the ecliptic's).
engine::Quat upTo(engine::Vec3 to) {
  const float w = 1.0f + glm::dot(engine::kWorldUp, to);
  if (w < 1e-6f) return engine::Quat(0.0f, 1.0f, 0.0f, 0.0f);
  return glm::normalize(engine::Quat(w, glm::cross(engine::kWorldUp, to)));
}

// A world scale's single factor (the scenes scale the model evenly).
float evenly(engine::Vec3 s) {
  return (s.x + s.y + s.z) / 3.0f;
}
}  // namespace

void TodaysSky::update() {
  const auto overridden = dayOverride.empty() ? std::nullopt : sky::parseDay(dayOverride);
  const bool badOverride = !dayOverride.empty() && !overridden;
  const sky::Day day = overridden ? *overridden : sky::dayOf(std::chrono::system_clock::now());
  const glm::vec2 screen = world().screenSize();
  const float factor = screen.y > screen.x ? portraitScale : 1.0f;
  const Placed now{sky::julianDateAtNoon(day), factor, scale, power, offset, knee, dayOverride};
  if (placed_ && *placed_ == now) return;
  // Recorded first, so that a content fault is reported once, not in every frame.
  placed_ = now;
  place(now.julianDate, factor);
  if (badOverride) {
    throw std::runtime_error("dayOverride \"" + dayOverride +
                             "\" is not a day YYYY-MM-DD; showing today");
  }
}

void TodaysSky::place(double julianDate, float factor) {
  // Every slot is taken before anything moves, so that an empty one changes nothing.
  engine::Object& theSun = *sun;
  std::array<engine::Object*, sky::kPlanets> bodies{};
  for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i] = &*(this->*kPlanetSlots[i]);

  // The frame of the orbits: the Sun's parent's, centred on the Sun.
  const engine::Object* frame = theSun.parent();
  const engine::Vec3 centre = engine::worldPosition(theSun);
  const engine::Quat turn =
      frame ? engine::worldRotation(*frame) : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const engine::Vec3 frameScale = frame ? engine::worldScale(*frame) : engine::Vec3(1.0f);
  const sky::Compression squeeze{scale * factor, power, offset * factor, knee};
  const double t = sky::centuriesSinceJ2000(julianDate);

  for (int i = 0; i < sky::kPlanets; ++i) {
    const sky::Elements el = sky::elementsAt(i, t);
    const glm::dvec3 at = sky::heliocentric(el);
    const double r = glm::length(at);
    const glm::dvec3 local = sky::toScene(at) * (sky::compress(r, squeeze) / r);
    engine::setWorldPosition(*bodies[static_cast<std::size_t>(i)],
                             centre + turn * (frameScale * engine::Vec3(local)));

    engine::Object* ring = orbits.object();
    if (ring) ring = ring->child(sky::kElements[static_cast<std::size_t>(i)].name);
    if (!ring) continue;
    const engine::Vec3 pole(sky::toScene(sky::orbitPole(el)));
    engine::setWorldPosition(*ring, centre);
    engine::setWorldRotation(*ring, turn * upTo(glm::normalize(pole)));
    const float radius = static_cast<float>(sky::compress(el.a, squeeze)) * evenly(frameScale);
    const float above = ring->parent() ? evenly(engine::worldScale(*ring->parent())) : 1.0f;
    ring->transform.scale = engine::Vec3(above != 0.0f ? radius / above : radius);
  }
}

}  // namespace orrery
