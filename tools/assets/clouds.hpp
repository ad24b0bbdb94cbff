#pragma once
// Earth's cloud cover, separated from a picture of the Earth with clouds by comparing it with a
// cloudless picture of the same map. Where the ground itself is near white (ice sheets) the
// comparison says nothing, and the cover there is filled in from the surrounding estimate.

#include "image.hpp"

namespace assets {

// RGBA, white, alpha the cover; at `size`.
Image cloudsFrom(const Image& cloudy, const Image& clear, Size size);

}  // namespace assets
