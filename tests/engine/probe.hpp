#pragma once

#include <string>
#include <vector>

#include "engine/binding.hpp"
#include "engine/world.hpp"

// Behaviours that exist only in the engine's tests: they record what the engine calls.
namespace probe {

// Everything the probes saw, in order: "Probe.create", "Probe.start", "Probe.update", ...
std::vector<std::string>& journal();

class Probe : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> a, b, c, d;
  float speed = 1.0f;
  std::string note;

  void ShowAll();        // show a, b, c, d in order
  void LoadThenShowA();  // load "Other", then show a
  void Later();          // delayed call of Mark after 0.5 s
  void Mark();           // journal "Probe.Mark"
  void Throw();          // an unexpected error, not a Fault

  static void declare(engine::Declaration<Probe>& dc) {
    dc.name("Probe")
        .slot<&Probe::a>("a")
        .slot<&Probe::b>("b")
        .slot<&Probe::c>("c")
        .slot<&Probe::d>("d")
        .field<&Probe::speed>("speed")
        .field<&Probe::note>("note")
        .op<&Probe::ShowAll>("ShowAll")
        .op<&Probe::LoadThenShowA>("LoadThenShowA")
        .op<&Probe::Later>("Later")
        .op<&Probe::Mark>("Mark")
        .op<&Probe::Throw>("Throw")
        .animationOp<&Probe::Hidden>("Hidden")
        .onCreate<&Probe::create>()
        .onStart<&Probe::start>()
        .onUpdate<&Probe::update>();
  }

 private:
  void Hidden();
  void create();
  void start();
  void update();
};

// Counts the frames in which the back key went down.
class BackCounter : public engine::Behaviour {
 public:
  static void declare(engine::Declaration<BackCounter>& dc) {
    dc.name("BackCounter").onUpdate<&BackCounter::update>();
  }

 private:
  void update();
};

// A per-frame step that journals "Stepper.update NOTE"; with the note "hide" it then hides its
// slot `target`, with "fail" it faults instead.
class Stepper : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> target;
  std::string note;
  static void declare(engine::Declaration<Stepper>& dc) {
    dc.name("Stepper")
        .slot<&Stepper::target>("target")
        .field<&Stepper::note>("note")
        .onUpdate<&Stepper::update>();
  }

 private:
  void update();
};

// Asks to survive loads when created, as a music holder does.
class Keeper : public engine::Behaviour {
 public:
  static void declare(engine::Declaration<Keeper>& dc) {
    dc.name("Keeper").onCreate<&Keeper::create>().keepsHostAcrossLoads();
  }

 private:
  void create();
};

}  // namespace probe
