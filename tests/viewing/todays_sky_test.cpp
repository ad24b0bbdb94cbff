// Today's sky: the planets' places from JPL's approximate elements, checked against dates whose
// geometry is known independently (equinoxes, solstices, oppositions of Mars, VSOP87's check
// value for Mercury), and the behaviour that puts them and their rings into the solar-system
// model at squeezed distances.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <sstream>

#include <glm/geometric.hpp>

#include "app/drive/driver.hpp"
#include "engine/transform.hpp"
#include "support/drive.hpp"
#include "viewing/planet_orbits.hpp"
#include "viewing_support.hpp"

namespace {

using namespace orrery::sky;
using testing_support::Json;
using testing_support::ofKind;

enum { kMercury, kVenus, kEarth, kMars, kJupiter, kSaturn, kUranus, kNeptune };

double longitudeOn(int planet, const char* day) {
  return eclipticLongitude(heliocentric(planet, julianDateAtNoon(*parseDay(day))));
}

// The difference of two longitudes, degrees in (-180, 180].
double apart(double a, double b) {
  return std::remainder(a - b, 360.0);
}

struct KnownLongitude {
  const char* what;
  int planet;
  const char* day;
  double degrees;  // heliocentric, J2000 ecliptic
  double within;
};

// The Earth's heliocentric longitude is the Sun's geocentric one plus 180 degrees: 0 at the
// September equinox, 90 at the December solstice, 180 at the March equinox, 270 at the June
// solstice (noon of those days, within a day's motion and the equinox's drift since 2000). At
// an opposition Mars stands where the Earth does, seen from the Sun.
const KnownLongitude kKnown[] = {
    {"Earth at J2000.0", kEarth, "2000-01-01", 100.38, 0.2},
    {"Earth at the March equinox 2024", kEarth, "2024-03-20", 180.0, 1.0},
    {"Earth at the June solstice 2021", kEarth, "2021-06-21", 270.0, 1.0},
    {"Earth at the September equinox 2023", kEarth, "2023-09-23", 0.0, 1.0},
    {"Earth at the December solstice 1999", kEarth, "1999-12-22", 90.0, 1.0},
    {"Mars at its opposition of 2003", kMars, "2003-08-28", 334.9, 1.0},
    {"Mars at its opposition of 2018", kMars, "2018-07-27", 304.2, 1.0},
    {"Mars at its opposition of 2020", kMars, "2020-10-14", 21.0, 1.0},
};

class Longitude : public ::testing::TestWithParam<KnownLongitude> {};

TEST_P(Longitude, IsWhereTheSkyHadIt) {
  const KnownLongitude& k = GetParam();
  EXPECT_NEAR(apart(longitudeOn(k.planet, k.day), k.degrees), 0.0, k.within) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Dates, Longitude, ::testing::ValuesIn(kKnown),
                         [](const auto& param) { return std::to_string(param.index); });

TEST(PlanetOrbits, MarsAtOppositionIsInLineWithTheEarth) {
  for (const char* day : {"2003-08-28", "2018-07-27", "2020-10-14", "2022-12-08"}) {
    EXPECT_NEAR(apart(longitudeOn(kMars, day), longitudeOn(kEarth, day)), 0.0, 0.6) << day;
  }
}

TEST(PlanetOrbits, MercuryAtJ2000AgreesWithVsop87) {
  // VSOP87A's check value for Mercury, 2000-01-01 12:00 TDB, heliocentric J2000 ecliptic, au.
  const glm::dvec3 vsop(-0.1300934115, -0.4472876716, -0.0245983802);
  const glm::dvec3 p = heliocentric(kMercury, 2451545.0);
  EXPECT_LT(glm::length(p - vsop), 2e-4) << p.x << " " << p.y << " " << p.z;
}

TEST(PlanetOrbits, EveryPlanetStaysBetweenItsPerihelionAndAphelionAndInItsPlane) {
  for (double jd = julianDateAtNoon({1800, 1, 1}); jd < julianDateAtNoon({2050, 12, 31});
       jd += 397.3) {
    for (int i = 0; i < kPlanets; ++i) {
      const Elements el = elementsAt(i, centuriesSinceJ2000(jd));
      const glm::dvec3 p = heliocentric(el);
      const double r = glm::length(p);
      EXPECT_GE(r, el.a * (1 - el.e) - 1e-9) << kElements[i].name << " " << jd;
      EXPECT_LE(r, el.a * (1 + el.e) + 1e-9) << kElements[i].name << " " << jd;
      EXPECT_NEAR(glm::dot(p, orbitPole(el)) / r, 0.0, 1e-9) << kElements[i].name;
    }
  }
}

TEST(PlanetOrbits, KeplersEquationIsSolvedToTheStatedTolerance) {
  for (const double e : {0.0, 0.0167, 0.0934, 0.2056, 0.25}) {
    for (double m = -3.0 * std::numbers::pi; m <= 3.0 * std::numbers::pi; m += 0.0137) {
      const double E = solveKepler(m, e);
      EXPECT_NEAR(E - e * std::sin(E), m, 1e-9) << "M = " << m << ", e = " << e;
      EXPECT_NEAR(std::remainder(E - m, 2.0 * std::numbers::pi), E - m, 1e-12)
          << "the same turn as M";
    }
  }
}

TEST(PlanetOrbits, DaysAreReadStrictlyAndCountedFromNoon) {
  EXPECT_DOUBLE_EQ(julianDateAtNoon(*parseDay("2000-01-01")), 2451545.0);
  EXPECT_DOUBLE_EQ(julianDateAtNoon(*parseDay("1970-01-01")), 2440588.0);
  EXPECT_DOUBLE_EQ(
      julianDateAtNoon(*parseDay("2024-03-01")) - julianDateAtNoon(*parseDay("2024-02-28")), 2.0);
  for (const char* good : {"2024-02-29", "2000-02-29", "1800-12-31", "2050-06-30"}) {
    EXPECT_TRUE(parseDay(good)) << good;
  }
  for (const char* bad : {"", "2023-02-29", "1900-02-29", "2024-13-01", "2024-04-31", "2024-1-01",
                          "24-01-01", "2024/01/01", "2024-01-01 ", "0000-01-01", "abcd-ef-gh"}) {
    EXPECT_FALSE(parseDay(bad)) << bad;
  }
  using namespace std::chrono;
  const Day d = dayOf(sys_days{2024y / March / 1} + 23h + 59min);
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20240301);
}

TEST(PlanetOrbits, SqueezedDistancesKeepThePlanetsInOrderOnEveryDay) {
  const Compression scales[] = {
      {0.81f, 0.0f, 0.9f, 0.25f}, {1.2f, 0.5f, 0.0f, 0.25f}, {1.0f, 0.3f, 0.6f, 0.25f}};
  for (const Compression& c : scales) {
    for (double jd = julianDateAtNoon({1800, 1, 1}); jd < julianDateAtNoon({2050, 12, 31});
         jd += 101.7) {
      double inner = compress(0.0, c);
      for (int i = 0; i < kPlanets; ++i) {
        const double r = compress(glm::length(heliocentric(i, jd)), c);
        EXPECT_GT(r, inner) << kElements[i].name << " on " << jd << ", power " << c.power;
        inner = r;
      }
    }
  }
}

TEST(PlanetOrbits, TheSceneFrameIsTheEclipticWithNorthUp) {
  // The March-equinox direction is the scene's right, ninety degrees on is forward, the north
  // ecliptic pole is up; seen from above with forward up the screen, x then z goes round
  // anticlockwise, as the planets go round seen from the north.
  EXPECT_EQ(toScene({1, 0, 0}), glm::dvec3(1, 0, 0));
  EXPECT_EQ(toScene({0, 1, 0}), glm::dvec3(0, 0, 1));
  EXPECT_EQ(toScene({0, 0, 1}), glm::dvec3(0, 1, 0));
}

// ---- the behaviour ----

// A run of the driver in this process, whose world the test can look into.
struct InProcess {
  std::ostringstream out, err;
  drive::Driver driver{options(), out, err};
  static drive::Options options() {
    drive::Options o;
    o.content = ORRERY_CONTENT_DIR;
    return o;
  }
  void operator()(const std::string& script) {
    std::istringstream in(script);
    ASSERT_EQ(driver.run(in), 0) << err.str();
  }
  engine::Object& at(const std::string& path) {
    engine::Object* o = driver.world().findPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  std::vector<Json> events() {
    out.str("");
    (*this)("events");
    return Json::parse(out.str())["events"].get<std::vector<Json>>();
  }
};

const char* const kBodies[] = {"Mercury", "Venus",  "Earth",  "Mars",
                               "Jupiter", "Saturn", "Uranus", "Neptune"};

// The content's scale, as SolarSystem.json sets it.
const Compression kShipped{0.81f, 0.0f, 0.9f, 0.25f};

TEST(TodaysSky, PutsTheModelsPlanetsAtTheirSqueezedPlacesForTheDay) {
  InProcess run;
  run("start SolarSystem\nframe\nclick /Canvas/ViewControls/threedView\n"
      "field TodaysSky.dayOverride 2003-08-28\nframe\n");
  const double jd = julianDateAtNoon({2003, 8, 28});
  const engine::Object& model = run.at("/SolarSystemModel");
  const engine::Vec3 sun = engine::worldPosition(run.at("/SolarSystemModel/Sun"));
  const engine::Quat toModel = glm::inverse(engine::worldRotation(model));
  for (int i = 0; i < kPlanets; ++i) {
    const std::string body = kBodies[i];
    const glm::dvec3 truth = heliocentric(i, jd);
    const glm::dvec3 seen(toModel *
                          (engine::worldPosition(run.at("/SolarSystemModel/" + body)) - sun));
    EXPECT_NEAR(glm::length(seen), compress(glm::length(truth), kShipped), 1e-4) << body;
    EXPECT_GT(glm::dot(glm::normalize(seen), glm::normalize(toScene(truth))), std::cos(1e-4))
        << body << " keeps its true direction from the Sun";

    // Its ring: at the Sun, as wide as the squeezed semi-major axis, tilted into the plane of
    // the planet's orbit, so that the planet lies in the ring's plane.
    const engine::Object& ring = run.at("/SolarSystemModel/Orbits/" + body);
    const Elements el = elementsAt(i, centuriesSinceJ2000(jd));
    EXPECT_NEAR(glm::length(engine::worldPosition(ring) - sun), 0.0f, 1e-5f) << body;
    EXPECT_NEAR(engine::worldScale(ring).x, compress(el.a, kShipped), 1e-4) << body;
    const glm::dvec3 ringUp(toModel * engine::ownUp(ring));
    EXPECT_NEAR(glm::dot(ringUp, toScene(orbitPole(el))), 1.0, 1e-6) << body;
    EXPECT_NEAR(glm::dot(ringUp, seen) / glm::length(seen), 0.0, 1e-5) << body;
  }
  EXPECT_EQ(run.at("/SolarSystemModel/Saturn/SaturnRings").parent(),
            &run.at("/SolarSystemModel/Saturn"))
      << "the rings go with Saturn";
  EXPECT_TRUE(ofKind(run.events(), "fault").empty());
}

TEST(TodaysSky, WithoutAnOverrideShowsTheDayTheClockGives) {
  InProcess run;
  const Day before = dayOf(std::chrono::system_clock::now());
  run("start SolarSystem\nframe\nclick /Canvas/ViewControls/threedView\nframe\n");
  const Day after = dayOf(std::chrono::system_clock::now());
  const engine::Vec3 sun = engine::worldPosition(run.at("/SolarSystemModel/Sun"));
  const glm::dvec3 earth(engine::worldPosition(run.at("/SolarSystemModel/Earth")) - sun);
  const double shown = eclipticLongitude({earth.x, earth.z, earth.y});
  const double a = eclipticLongitude(heliocentric(kEarth, julianDateAtNoon(before)));
  const double b = eclipticLongitude(heliocentric(kEarth, julianDateAtNoon(after)));
  EXPECT_TRUE(std::abs(apart(shown, a)) < 1e-3 || std::abs(apart(shown, b)) < 1e-3)
      << shown << " is neither " << a << " nor " << b;
}

TEST(TodaysSky, FollowsTheDayAndTheScreenShapeAndSaysOnceWhenTheDayIsNoDay) {
  InProcess run;
  auto earthFromSun = [&] {
    return glm::length(engine::worldPosition(run.at("/SolarSystemModel/Earth")) -
                       engine::worldPosition(run.at("/SolarSystemModel/Sun")));
  };
  run("start SolarSystem\nframe\nclick /Canvas/ViewControls/threedView\n"
      "field TodaysSky.dayOverride 2000-01-01\nframe\n");
  const float landscape = earthFromSun();
  run("screen 720 1280\nframe\n");
  EXPECT_NEAR(earthFromSun(), 0.6f * landscape, 1e-4f) << "portraitScale 0.6";
  run("screen 1280 720\nfield TodaysSky.dayOverride 2000-07-04\nframe\n");
  EXPECT_NEAR(apart(longitudeOn(kEarth, "2000-07-04"), 282.0), 0.0, 1.0);
  const engine::Vec3 july = engine::worldPosition(run.at("/SolarSystemModel/Earth"));
  EXPECT_NEAR(eclipticLongitude({july.x, july.z, july.y}), longitudeOn(kEarth, "2000-07-04"), 1e-3);
  ASSERT_TRUE(ofKind(run.events(), "fault").empty());

  run("field TodaysSky.dayOverride 2000-02-30\nframe 5\n");
  const auto faults = ofKind(run.events(), "fault");
  ASSERT_EQ(faults.size(), 1u) << "reported once, not in every frame";
  EXPECT_EQ(faults[0]["in"], "TodaysSky.update");
  EXPECT_NE(faults[0]["what"].get<std::string>().find("2000-02-30"), std::string::npos);
}

TEST(TodaysSky, AnEmptySlotMovesNothing) {
  InProcess run;
  run("fixture TodaysSky\nclear TodaysSky.neptune\nframe 3\n");
  const auto faults = ofKind(run.events(), "fault");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0]["slot"], "neptune");
  for (const char* body : {"/TodaysSky/mercury", "/TodaysSky/earth"}) {
    EXPECT_EQ(engine::worldPosition(run.at(body)), engine::Vec3(0.0f)) << body;
  }
}

TEST(TodaysSky, AtScaleOneItShowsTheTrueDistancesInAu) {
  // A fixture has no rings; with power 1 and no offset the scene unit is the au.
  InProcess run;
  run("fixture TodaysSky\nfield TodaysSky.power 1\nfield TodaysSky.dayOverride 2000-01-01\n"
      "frame\n");
  const glm::dvec3 mercury(engine::worldPosition(run.at("/TodaysSky/mercury")));
  EXPECT_LT(glm::length(mercury - toScene(heliocentric(kMercury, 2451545.0))), 1e-6);
  EXPECT_NEAR(mercury.y, -0.0246, 2e-4) << "south of the ecliptic is down";
}

}  // namespace
