#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

namespace orrery::sky {

// Where the eight planets are around the Sun on a given day, from JPL's approximate Keplerian
// elements (E. M. Standish, "Keplerian Elements for Approximate Positions of the Major
// Planets", Table 1: elements and their rates with respect to the mean ecliptic and equinox of
// J2000, fitted to the interval 1800 AD - 2050 AD). Out of that interval the rates still run,
// and the error grows slowly; a day far outside it is shown, not refused.

inline constexpr int kPlanets = 8;  // Mercury .. Neptune, in order from the Sun

// Orbital elements: semi-major axis a (au), eccentricity e, inclination I, mean longitude L,
// longitude of perihelion `peri` and longitude of the ascending node `node` (degrees).
struct Elements {
  double a, e, I, L, peri, node;
};

struct PlanetRow {
  const char* name;
  Elements atJ2000;
  Elements perCentury;  // the rates, per Julian century
};

extern const std::array<PlanetRow, kPlanets> kElements;

// Julian centuries of 36525 days since J2000.0 (JD 2451545.0).
double centuriesSinceJ2000(double julianDate);

// The elements of a planet at `centuries` since J2000.0.
Elements elementsAt(int planet, double centuries);

// The eccentric anomaly E (radians) with E - e sin E = M, for the mean anomaly M (radians, any
// value) and 0 <= e < 1, by Newton's iteration to 1e-8 radians.
double solveKepler(double meanAnomaly, double e);

// Heliocentric ecliptic coordinates (au) in the right-handed frame of the J2000 ecliptic: x
// towards the vernal equinox, y ninety degrees east along the ecliptic, z towards the north
// ecliptic pole. The Earth's row is that of the Earth-Moon barycentre.
glm::dvec3 heliocentric(const Elements& el);
glm::dvec3 heliocentric(int planet, double julianDate);

// The unit normal of the planet's orbital plane in the same frame, on the side from which the
// planet is seen to go round anticlockwise.
glm::dvec3 orbitPole(const Elements& el);

// Heliocentric ecliptic longitude, degrees in [0, 360).
double eclipticLongitude(const glm::dvec3& ecliptic);

// Ecliptic coordinates in the engine's left-handed frame (x right, y up, z forward): the
// ecliptic plane is the scene's x-z plane with north up, so scene (x, y, z) = ecliptic
// (x, z, y). Swapping two axes turns the right-handed frame into the left-handed one, so
// this is the same space seen through the engine's convention, not a mirror image: looking
// down from +y with +z up the screen, the planets still go round anticlockwise, as they do
// seen from the north.
glm::dvec3 toScene(const glm::dvec3& ecliptic);

// A day of the Gregorian calendar.
struct Day {
  int year = 2000, month = 1, day = 1;
};

// "YYYY-MM-DD" (a real date of years 1 to 9999), or nothing.
std::optional<Day> parseDay(std::string_view text);

// The Julian date of noon (UT) on that day: 2000-01-01 is 2451545.0.
double julianDateAtNoon(const Day& d);

// The day (UTC) that contains `when`.
Day dayOf(std::chrono::system_clock::time_point when);

// How heliocentric distances become scene distances, so that Neptune's orbit fits on the
// screen and Mercury's still clears the Sun: r_scene = offset + scale * f(r), where f(r) =
// r^power for a positive power, and ln(1 + r / knee) for power 0 (a logarithmic scale, about
// even steps from planet to planet). Both keep the planets' order: f grows with r.
struct Compression {
  float scale = 1.0f;
  float power = 0.5f;
  float offset = 0.0f;
  float knee = 0.25f;
};
double compress(double au, const Compression& c);

}  // namespace orrery::sky
