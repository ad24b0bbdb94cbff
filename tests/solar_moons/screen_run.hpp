#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/drive.hpp"

// Runs one operation of a screen controller in a driver fixture, from a chosen starting state,
// and reports what it did: the slots afterwards, its ad triggers, loads and faults.
namespace solar_moons {

using testing_support::Json;

// A slot's state as `state` prints it: shown, hidden, or empty (nullopt).
using SlotStates = std::map<std::string, std::optional<bool>>;

struct OpRun {
  int status = 0;
  std::string err;
  SlotStates after;  // empty when the operation loaded a scene (the fixture is gone)
  std::vector<Json> events;
  // How many times the ad trigger fired: a primary.loadInterstitial followed at once by
  // primary.isInterstitialReady.
  int adTriggers() const;
  std::vector<std::string> loads() const;         // load requests
  std::vector<std::string> loadedScenes() const;  // loads that took effect
  std::vector<Json> faults() const;
};

struct OpSetup {
  SlotStates start;                  // `set` on or off before the press
  std::vector<std::string> cleared;  // slots emptied before the press
  bool adManager = true;             // whether the fixture carries an ad_manager
  bool printState = true;            // false for operations that load a scene
};

// A setup from a starting state, with some slots emptied.
OpSetup startingFrom(SlotStates start, std::vector<std::string> cleared = {});

// fixture CLASS [ad_manager], one frame so the manager starts, then the setup, then
// `press CLASS.OP`.
OpRun pressFrom(const std::string& cls, const std::string& op, const OpSetup& setup);

// Every slot in `slots` set on or off: slot i is shown when i % 2 == parity.
SlotStates alternating(const std::vector<std::string>& slots, int parity);

// `start` with every slot of `shows` shown and of `hides` hidden.
SlotStates applied(SlotStates start, const std::vector<std::string>& shows,
                   const std::vector<std::string>& hides);

// The slots whose state differs, one "slot: expected X, got Y" a line; empty when equal.
std::string differences(const SlotStates& expected, const SlotStates& actual);

}  // namespace solar_moons
