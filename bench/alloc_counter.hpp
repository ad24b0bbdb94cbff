#pragma once

#include <cstddef>

namespace bench {

// Every allocation made through operator new in the benchmark program is counted, so a
// benchmark can show that a step allocates nothing: read allocations() before and after.
std::size_t allocations();

}  // namespace bench
