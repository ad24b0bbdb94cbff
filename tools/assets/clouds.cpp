#include "clouds.hpp"

#include <algorithm>
#include <cmath>

#include "field.hpp"
#include "noise.hpp"

namespace assets {

Image cloudsFrom(const Image& cloudy, const Image& clear, Size size) {
  const Field c = luminance(cloudy);
  const Field e = luminance(resized(clear, cloudy.size()));
  // A cloud of cover a over ground e shows a + (1 - a) e; solve for a where the ground is dark
  // enough for the answer to mean something, and weigh each estimate by that darkness.
  Field estimate(c.width, c.height), weight(c.width, c.height);
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    const double room = 1.0 - e.values[i];
    const double w = smoothstep(0.12, 0.4, room);
    const double a = std::clamp((c.values[i] - e.values[i]) / std::max(room, 0.05), 0.0, 1.0);
    estimate.values[i] = static_cast<float>(a * w);
    weight.values[i] = static_cast<float>(w);
  }
  // Normalised convolution: the weighted mean of the estimates nearby, to fill the gaps.
  const int reach = std::max(2, c.width / 64);
  const Field nearE = blurred(estimate, reach), nearW = blurred(weight, reach);
  Image cover(c.width, c.height, 1);
  for (int y = 0; y < c.height; ++y) {
    // Over the polar ice the picture cannot tell cloud from ground at all: thin the cover
    // there rather than close the poles under a solid lid.
    const double polar = 1.0 - 0.5 * smoothstep(1.05, 1.4, std::abs(latitudeOf(y, c.height)));
    for (int x = 0; x < c.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * c.width + x;
      const double w = weight.values[i];
      const double own = w > 0 ? estimate.values[i] / w : 0.0;
      const double filled = nearW.values[i] > 1e-3 ? nearE.values[i] / nearW.values[i] : 0.5;
      const double a = polar * smoothstep(0.04, 0.8, w * own + (1.0 - w) * filled);
      cover.pixels[i] = static_cast<std::uint8_t>(std::clamp(a * 255.0 + 0.5, 0.0, 255.0));
    }
  }
  const Image scaled = resized(cover, size, false);
  Image out(size.width, size.height, 4);
  for (std::size_t i = 0; i < scaled.pixels.size(); ++i) {
    out.pixels[4 * i] = out.pixels[4 * i + 1] = out.pixels[4 * i + 2] = 255;
    out.pixels[4 * i + 3] = scaled.pixels[i];
  }
  return out;
}

}  // namespace assets
