#pragma once

// Images in memory, RGBA, top row first, read and written through stb.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* at(int x, int y) {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
};

// Reads a PNG or JPEG; false with `error` ("FILE: what") when it cannot.
bool readImage(const std::filesystem::path& file, Image& out, std::string& error);
// The first of NAME.png, NAME.jpg in `folder` that exists, or an empty path; empty too for a
// name that would leave the folder (see engine/content_path.hpp).
std::filesystem::path findImage(const std::filesystem::path& folder, const std::string& name);
// The image at half its width and height (at least 1), each texel the mean of the 2x2 it
// covers: with `srgb` the colour is averaged in linear light, as a GPU mipmaps an sRGB texture,
// and alpha as it is; otherwise every byte as it is.
Image halve(const Image& image, bool srgb);
// The image and its mipmaps down to 1x1, averaged as halve() does.
std::vector<Image> mipChain(Image image, bool srgb);
// Halves the image until it fits.
void shrinkToFit(Image& image, int maxWidth, int maxHeight, bool srgb = false);
// Writes a PNG, checked to the end; false with `error` ("FILE: what") when it cannot.
bool writePng(const std::filesystem::path& file, const Image& image, std::string& error);

}  // namespace render
