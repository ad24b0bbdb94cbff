#pragma once

#include <string>
#include <utility>
#include <vector>

#include "op_steps.hpp"

// The slots of the two planet controllers and the groups their operations name, as the
// screens define them, written out here independently of the code.
namespace planets_test {

// In declared order.
extern const std::vector<std::string> kPlanetScriptSlots;
extern const std::vector<std::string> kPlanetInsideSlots;

// The order in which the eighteen models are hidden.
extern const std::vector<std::string> kModelHideOrder;
// The eighteen model operations of PlanetScript, each with the model it shows.
extern const std::vector<std::pair<std::string, std::string>> kModelOperations;

// BODY, READING, PANELS (body and reading panels in declared order), SURFACE, INTERIOR,
// CROSS, MODELS (in their hide order).
const Groups& planetScriptGroups();
// BODY, READING, SURFACE, INTERIOR.
const Groups& planetInsideGroups();

}  // namespace planets_test
