#pragma once

#include <string>
#include <vector>

// The moons screen's operations as the screen's tables give them: what each shows and hides
// (the order within a row is the controller's own), and whether it fires the ad trigger.
namespace solar_moons {

// Every slot of MoonScript, in declaration order.
extern const std::vector<std::string> kMoonSlots;

struct MoonRow {
  std::string op;
  std::vector<std::string> shows;
  std::vector<std::string> hides;
  bool ad = false;
};

// Navigation, views and the nine families.
const std::vector<MoonRow>& navigationRows();
// Reading operations and moon operations: each makes one show, first.
const std::vector<MoonRow>& singleShowRows();

}  // namespace solar_moons
