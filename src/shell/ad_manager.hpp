#pragma once

#include <string>

#include "engine/binding.hpp"
#include "engine/run_ref.hpp"

namespace orrery {

// Prepares the primary ad network client when it starts and offers the ad trigger: an
// interstitial from the primary client if one is ready, else from the secondary client.
class ad_manager : public engine::Behaviour {
 public:
  // The manager that started most recently in this run; never cleared within the run.
  static inline engine::RunRef<ad_manager> Instance;

  std::string banner_id;
  std::string Instant_id;

  void ShowInstantiate();
  void Showbanner();
  void ShowVideo();

  // The ad trigger. Faults when no manager has started in this run; otherwise shows an
  // interstitial if either client has one. Needs nothing of the manager itself, so it works
  // after the manager's scene has been replaced.
  static void trigger(engine::World& world);

  static void declare(engine::Declaration<ad_manager>& d) {
    d.name("ad_manager")
        .field<&ad_manager::banner_id>("banner_id")
        .field<&ad_manager::Instant_id>("Instant_id")
        .op<&ad_manager::ShowInstantiate>("ShowInstantiate")
        .op<&ad_manager::Showbanner>("Showbanner")
        .op<&ad_manager::ShowVideo>("ShowVideo")
        .onStart<&ad_manager::start>();
  }

 private:
  void start();
};

}  // namespace orrery
