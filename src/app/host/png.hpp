#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// RGBA pixels, top row first, to a PNG file; false with `error` when it cannot be written.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error);

// One image of the given screenshots side by side, each scaled to `cellWidth` pixels wide,
// in rows of `columns`, with its number in the corner left to the viewer's eye (a thin
// border separates them).
bool writeContactSheet(const std::string& path, const std::vector<std::string>& shots, int columns,
                       int cellWidth, std::string& error);

}  // namespace app
