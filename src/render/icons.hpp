#pragma once

// The interface's drawn icons, made once as signed distance fields in one single-channel atlas
// so they draw crisp at any size, with the same shader path as the glyphs.

#include <cstdint>
#include <string_view>
#include <vector>

namespace render {

struct IconAtlas {
  int size = 0;                      // the atlas is size x size texels
  int cell = 0;                      // each icon's square, in texels
  float spread = 0.0f;               // texels that half the value range spans
  std::vector<std::uint8_t> pixels;  // top row first
  struct Entry {
    int x = 0, y = 0;  // the cell's top-left texel
  };
  // The icon of that name ("close", "icon-close", "model-view" ...), or nullptr.
  const Entry* find(std::string_view name) const;
  std::vector<std::pair<std::string_view, Entry>> entries;
};

IconAtlas makeIconAtlas();

}  // namespace render
