#pragma once

#include <optional>
#include <string>

#include "engine/binding.hpp"

namespace orrery {

// Puts the planets of a solar-system model where they are around the Sun today (see
// planet_orbits.hpp for the elements and the frame), at distances squeezed so that every
// orbit fits on the screen. The orbits lie in the frame of the Sun's parent: its x-z plane is
// the ecliptic, north up, with the Sun's place as the centre; each planet keeps its true
// direction from the Sun and goes to the squeezed distance of its true distance.
//
// The `orbits` object holds one ring per planet, a child named after it ("Mercury" ..
// "Neptune") carrying a circle of radius 1 in its own x-z plane: each goes to the Sun, tilted
// into its planet's orbital plane and scaled to the squeezed semi-major axis. An orbit is
// drawn as that circle, not as its ellipse, so a planet on an eccentric orbit (Mercury, Mars)
// sits a little inside or outside its ring. Without the object there are no rings.
//
// The day is the one the system clock gives (UTC), followed past midnight; `dayOverride`
// ("YYYY-MM-DD") shows another. On a screen taller than wide every distance is multiplied by
// `portraitScale`, so that the outer orbits stay on the narrower screen. The planets are
// placed again whenever the day, the screen's shape or a field changes.
class TodaysSky : public engine::Behaviour {
 public:
  using Slot = engine::Slot<engine::Object>;
  Slot sun, mercury, venus, earth, mars, jupiter, saturn, uranus, neptune, orbits;

  float scale = 1.0f;   // scene units per unit of the squeezed distance
  float power = 0.5f;   // the distance to this power; 0 for ln(1 + r / knee)
  float offset = 0.0f;  // scene units added to every distance, to clear the Sun
  float knee = 0.25f;   // au, for the logarithmic scale
  float portraitScale = 1.0f;
  std::string dayOverride;  // empty: today

  static void declare(engine::Declaration<TodaysSky>& d) {
    d.name("TodaysSky")
        .slot<&TodaysSky::sun>("sun")
        .slot<&TodaysSky::mercury>("mercury")
        .slot<&TodaysSky::venus>("venus")
        .slot<&TodaysSky::earth>("earth")
        .slot<&TodaysSky::mars>("mars")
        .slot<&TodaysSky::jupiter>("jupiter")
        .slot<&TodaysSky::saturn>("saturn")
        .slot<&TodaysSky::uranus>("uranus")
        .slot<&TodaysSky::neptune>("neptune")
        .slot<&TodaysSky::orbits>("orbits")
        .field<&TodaysSky::scale>("scale")
        .field<&TodaysSky::power>("power")
        .field<&TodaysSky::offset>("offset")
        .field<&TodaysSky::knee>("knee")
        .field<&TodaysSky::portraitScale>("portraitScale")
        .field<&TodaysSky::dayOverride>("dayOverride")
        .onStart<&TodaysSky::update>()
        .onUpdate<&TodaysSky::update>();
  }

 private:
  void update();
  void place(double julianDate, float factor);

  // What the planets were last placed for.
  struct Placed {
    double julianDate;
    float factor, scale, power, offset, knee;
    std::string dayOverride;
    bool operator==(const Placed&) const = default;
  };
  std::optional<Placed> placed_;
};

}  // namespace orrery
