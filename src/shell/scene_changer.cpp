#include "shell/scene_changer.hpp"

#include "shell/navigation.hpp"

namespace orrery {

namespace {
const bool registered = engine::registerClass<SceneChanger>();
}

void SceneChanger::SolarSystem() {
  navigate(*this, "SolarSystem");
}
void SceneChanger::Planets() {
  navigate(*this, "PlanetsFull");
}
void SceneChanger::SmallBodies() {
  navigate(*this, "smallBodiesF");
}
void SceneChanger::moons() {
  navigate(*this, "MoonsAll");
}
void SceneChanger::Regions() {
  navigate(*this, "RegionMainMesket");
}
void SceneChanger::Stars() {
  navigate(*this, "StarScene");
}

}  // namespace orrery
