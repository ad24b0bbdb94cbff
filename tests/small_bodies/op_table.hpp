#pragma once

#include <string>
#include <vector>

#include "support/drive.hpp"

// Runs a screen controller's operations from the driver's fixtures and compares what they did
// with a table of their settings.
namespace small_bodies {

using testing_support::Json;

enum class Then { Nothing, AdTrigger };
// Whether the whole list of settings is in the order the operation makes them, or only the
// shows among themselves and the hides among themselves.
enum class Order { Fixed, WithinShowsAndHides };

// One operation: its settings in order, "+slot" for a show and "-slot" for a hide.
struct Row {
  std::string op;
  std::string settings;
  Then then = Then::Nothing;
  Order order = Order::Fixed;
};

// "-a -b -c" from a list of slots.
std::string hideAll(const std::vector<std::string>& slots);
std::string showAll(const std::vector<std::string>& slots);

class OpTable {
 public:
  // `slots`: every slot of the class, in declared order.
  OpTable(std::string cls, std::vector<std::string> slots);

  // Each row from two complementary starting states (every slot is off in one of them): the
  // exact state after the operation, its ad trigger or none, and no scene load and no fault.
  // Returns the mismatches, one a line; empty when all hold.
  std::string checkRows(const std::vector<Row>& rows) const;
  // Each row with each of its slots emptied in turn, from both starting states: the settings
  // before that slot stand, the ones after it do not happen, the operation faults naming the
  // slot and fires no ad trigger. For rows of Order::WithinShowsAndHides the other kind of
  // setting is left unchecked.
  std::string checkStops(const std::vector<Row>& rows) const;
  // Each row that ends with the ad trigger, with no ad_manager in the run: every setting is
  // made, then the trigger faults.
  std::string checkTriggerFaults(const std::vector<Row>& rows) const;

  const std::vector<std::string>& slots() const { return slots_; }

 private:
  struct Probe;
  std::string run(const std::vector<Probe>& probes) const;

  std::string cls_;
  std::vector<std::string> slots_;
};

// The names of the "ad" events' calls.
std::vector<std::string> adCalls(const std::vector<Json>& events);
// Whether the events hold the primary client's load-and-ask pair of the ad trigger.
bool triggerFired(const std::vector<Json>& events);

}  // namespace small_bodies
