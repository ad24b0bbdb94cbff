#pragma once

#include <string>
#include <vector>

#include "engine/platform.hpp"

namespace testing_support {

// Makes a fixture of the class `cls` (as `fixture CLASS` does) in a world whose platform is
// `platform`, runs one frame so it has started, then calls the operation `op` of its first
// behaviour. Returns the faults the call raised, as "CLASS.OP: what".
std::vector<std::string> runFixtureOp(engine::Platform& platform, const char* cls, const char* op);

}  // namespace testing_support
