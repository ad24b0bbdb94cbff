#pragma once

#include "engine/binding.hpp"

namespace orrery {

// The topic-switching controls of the explore panel and the scene-changer panels: each
// operation loads its topic scene, then fires the ad trigger.
class SceneChanger : public engine::Behaviour {
 public:
  void SolarSystem();
  void Planets();
  void SmallBodies();
  void moons();
  void Regions();
  void Stars();

  static void declare(engine::Declaration<SceneChanger>& d) {
    d.name("SceneChanger")
        .op<&SceneChanger::SolarSystem>("SolarSystem")
        .op<&SceneChanger::Planets>("Planets")
        .op<&SceneChanger::SmallBodies>("SmallBodies")
        .op<&SceneChanger::moons>("moons")
        .op<&SceneChanger::Regions>("Regions")
        .op<&SceneChanger::Stars>("Stars");
  }
};

}  // namespace orrery
