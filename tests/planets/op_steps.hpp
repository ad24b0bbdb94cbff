#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/drive.hpp"

// Checks a screen controller's operations against their step lists, through driver fixtures.
//
// A step list is written as words: "+slot" shows a slot, "-slot" hides it, "ad" fires the ad
// trigger, "load:Scene" requests a scene load; "+@GROUP" and "-@GROUP" stand for every slot of
// a named group, in the group's order.
namespace planets_test {

using testing_support::Json;

// A slot as `state` prints it: shown, hidden, or empty / gone (nullopt).
using SlotStates = std::map<std::string, std::optional<bool>>;
using Groups = std::map<std::string, std::vector<std::string>>;

struct Step {
  enum class Kind { Show, Hide, AdTrigger, Load };
  Kind kind;
  std::string name;  // the slot, or the scene of a load
  bool touchesSlot() const { return kind == Kind::Show || kind == Kind::Hide; }
};
using Steps = std::vector<Step>;

Steps parseSteps(const std::string& text, const Groups& groups);

// A controller class as the fixtures build it.
struct Screen {
  std::string cls;
  std::vector<std::string> slots;  // declared order
  bool adManager = true;           // whether its fixtures carry an ad_manager
};

// One press of an operation in a fresh fixture, from a chosen state.
struct Trial {
  std::string op;
  SlotStates start;                  // `set` on or off before the press
  std::vector<std::string> cleared;  // slots emptied before the press
  bool adManager = true;
  bool readState = true;  // false for an operation that loads a scene: its fixture is gone
  int presses = 1;
};

struct Outcome {
  SlotStates after;  // after each press, when read
  int adTriggers = 0;
  std::vector<std::string> loads;
  std::vector<Json> faults;
};

// Runs the trials, all in one drive script; one outcome per press of each trial, in order.
std::vector<Outcome> runTrials(const Screen& screen, const std::vector<Trial>& trials);

// A starting state in which every step of `steps` changes its slot (a shown slot starts
// hidden, a hidden one shown) and the other slots alternate: slot i shown when i % 2 == parity.
SlotStates startFor(const Screen& screen, const Steps& steps, int parity);

// `start` with the first `count` slot steps applied.
SlotStates applyFirst(SlotStates start, const Steps& steps, std::size_t count);

// "slot: expected X, got Y" for every slot that differs; empty when the states agree.
std::string differences(const SlotStates& expected, const SlotStates& actual);

// The whole check of one operation against its step list:
// - from two complementary mixed states, exactly its steps take effect, with its ad triggers
//   and loads and no fault, and a second press leaves the same scene and fires again;
// - with the slot of any one step emptied, it faults there: the steps before it stand, the
//   slots after it keep their state, and a trigger or load after it does not happen;
// - when it fires the ad trigger and no ad_manager has started, it stops at the trigger.
void expectSteps(const Screen& screen, const std::string& op, const Steps& steps);

}  // namespace planets_test
