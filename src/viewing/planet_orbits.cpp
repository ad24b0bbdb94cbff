#include "viewing/planet_orbits.hpp"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace orrery::sky {

namespace {
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kJ2000 = 2451545.0;
}  // namespace

// JPL Solar System Dynamics, "Keplerian Elements for Approximate Positions of the Major
// Planets" (E. M. Standish), Table 1: valid for 1800 AD - 2050 AD, mean ecliptic and equinox
// of J2000. Each row: a (au), e, I, L, long.peri., long.node. (degrees), then their rates per
// Julian century. "EM Bary", the Earth-Moon barycentre, stands for the Earth.
const std::array<PlanetRow, kPlanets> kElements = {{
    {"Mercury",
     {0.38709927, 0.20563593, 7.00497902, 252.25032350, 77.45779628, 48.33076593},
     {0.00000037, 0.00001906, -0.00594749, 149472.67411175, 0.16047689, -0.12534081}},
    {"Venus",
     {0.72333566, 0.00677672, 3.39467605, 181.97909950, 131.60246718, 76.67984255},
     {0.00000390, -0.00004107, -0.00078890, 58517.81538729, 0.00268329, -0.27769418}},
    {"Earth",
     {1.00000261, 0.01671123, -0.00001531, 100.46457166, 102.93768193, 0.0},
     {0.00000562, -0.00004392, -0.01294668, 35999.37244981, 0.32327364, 0.0}},
    {"Mars",
     {1.52371034, 0.09339410, 1.84969142, -4.55343205, -23.94362959, 49.55953891},
     {0.00001847, 0.00007882, -0.00813131, 19140.30268499, 0.44441088, -0.29257343}},
    {"Jupiter",
     {5.20288700, 0.04838624, 1.30439695, 34.39644051, 14.72847983, 100.47390909},
     {-0.00011607, -0.00013253, -0.00183714, 3034.74612775, 0.21252668, 0.20469106}},
    {"Saturn",
     {9.53667594, 0.05386179, 2.48599187, 49.95424423, 92.59887831, 113.66242448},
     {-0.00125060, -0.00050991, 0.00193609, 1222.49362201, -0.41897216, -0.28867794}},
    {"Uranus",
     {19.18916464, 0.04725744, 0.77263783, 313.23810451, 170.95427630, 74.01692503},
     {-0.00196176, -0.00004397, -0.00242939, 428.48202785, 0.40805281, 0.04240589}},
    {"Neptune",
     {30.06992276, 0.00859048, 1.77004347, -55.12002969, 44.96476227, 131.78422574},
     {0.00026291, 0.00005105, 0.00035372, 218.45945325, -0.32241464, -0.00508664}},
}};

double centuriesSinceJ2000(double julianDate) {
  return (julianDate - kJ2000) / 36525.0;
}

Elements elementsAt(int planet, double t) {
  const PlanetRow& row = kElements.at(static_cast<std::size_t>(planet));
  const Elements& p = row.atJ2000;
  const Elements& r = row.perCentury;
  return {p.a + r.a * t, p.e + r.e * t,       p.I + r.I * t,
          p.L + r.L * t, p.peri + r.peri * t, p.node + r.node * t};
}

double solveKepler(double meanAnomaly, double e) {
  // Newton's iteration on f(E) = E - e sin E - M converges from E = M for the planets'
  // eccentricities; from E = pi for larger ones, where the first steps from M can overshoot.
  const double m = std::remainder(meanAnomaly, 2.0 * std::numbers::pi);
  double E = e < 0.8 ? m : (m < 0.0 ? -std::numbers::pi : std::numbers::pi);
  for (int i = 0; i < 50; ++i) {
    const double step = (E - e * std::sin(E) - m) / (1.0 - e * std::cos(E));
    E -= step;
    if (std::abs(step) <= 1e-8) break;
  }
  return E + (meanAnomaly - m);
}

namespace {
// The turn from the orbital plane (x' towards perihelion) into the ecliptic frame.
struct Orientation {
  double cw, sw, cn, sn, ci, si;
  explicit Orientation(const Elements& el) {
    const double w = (el.peri - el.node) * kDegree;  // argument of perihelion
    cw = std::cos(w);
    sw = std::sin(w);
    cn = std::cos(el.node * kDegree);
    sn = std::sin(el.node * kDegree);
    ci = std::cos(el.I * kDegree);
    si = std::sin(el.I * kDegree);
  }
};
}  // namespace

glm::dvec3 heliocentric(const Elements& el) {
  const double M = (el.L - el.peri) * kDegree;
  const double E = solveKepler(M, el.e);
  const double xp = el.a * (std::cos(E) - el.e);
  const double yp = el.a * std::sqrt(1.0 - el.e * el.e) * std::sin(E);
  const Orientation o(el);
  return {(o.cw * o.cn - o.sw * o.sn * o.ci) * xp + (-o.sw * o.cn - o.cw * o.sn * o.ci) * yp,
          (o.cw * o.sn + o.sw * o.cn * o.ci) * xp + (-o.sw * o.sn + o.cw * o.cn * o.ci) * yp,
          (o.sw * o.si) * xp + (o.cw * o.si) * yp};
}

glm::dvec3 heliocentric(int planet, double julianDate) {
  return heliocentric(elementsAt(planet, centuriesSinceJ2000(julianDate)));
}

glm::dvec3 orbitPole(const Elements& el) {
  const Orientation o(el);
  return {o.sn * o.si, -o.cn * o.si, o.ci};
}

double eclipticLongitude(const glm::dvec3& p) {
  const double deg = std::atan2(p.y, p.x) / kDegree;
  return deg < 0.0 ? deg + 360.0 : deg;
}

glm::dvec3 toScene(const glm::dvec3& e) {
  return {e.x, e.z, e.y};
}

std::optional<Day> parseDay(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t n) -> int {
    int v = 0;
    for (std::size_t i = from; i < from + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return -1;
      v = v * 10 + (s[i] - '0');
    }
    return v;
  };
  const Day d{number(0, 4), number(5, 2), number(8, 2)};
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int inMonth = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
  if (d.day > inMonth) return std::nullopt;
  return d;
}

double julianDateAtNoon(const Day& d) {
  // The Julian day number of a Gregorian date (Fliegel and Van Flandern), which begins at noon.
  const long a = (14 - d.month) / 12;
  const long y = d.year + 4800 - a;
  const long m = d.month + 12 * a - 3;
  const long jdn = d.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  return static_cast<double>(jdn);
}

Day dayOf(std::chrono::system_clock::time_point when) {
  const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(when)};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

double compress(double au, const Compression& c) {
  const double r = std::max(0.0, au);
  const double knee = c.knee > 0.0f && std::isfinite(c.knee) ? c.knee : 0.25;
  const double f = c.power > 0.0f && std::isfinite(c.power)
                       ? std::pow(r, static_cast<double>(c.power))
                       : std::log1p(r / knee);
  return static_cast<double>(c.offset) + static_cast<double>(c.scale) * f;
}

}  // namespace orrery::sky
