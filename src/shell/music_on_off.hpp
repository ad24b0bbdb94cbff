#pragma once

#include "engine/binding.hpp"
#include "engine/run_ref.hpp"

namespace orrery {

// The persistent mute choice: 0 or absent is sound on, any other value muted.
inline constexpr const char* kMutedSetting = "Muted";

// Sits on the music holder, the object whose audio plays the background music. The first one
// of a run keeps its object alive across scene loads, so the music never restarts; any later
// one (a reload of the scene that carries the music) removes its own object before it plays.
class MusicOnOff : public engine::Behaviour {
 public:
  void ToggleSounds();

  // Flips "Muted": writes 1 if it was 0 or absent, else 0. Needs no holder, so it works from
  // any behaviour that once found one.
  static void toggleMuted(engine::World& world);

  static void declare(engine::Declaration<MusicOnOff>& d) {
    d.name("MusicOnOff")
        .op<&MusicOnOff::ToggleSounds>("ToggleSounds")
        .onCreate<&MusicOnOff::create>()
        .keepsHostAcrossLoads();
  }

 private:
  void create();
  // The music holder of this run.
  static inline engine::RunRef<MusicOnOff> instance;
};

// "Muted" as stored, 0 when absent.
int mutedSetting(engine::World& world);

}  // namespace orrery
