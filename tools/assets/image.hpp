#pragma once
// Eight-bit images in memory, their loading, resizing and writing. Maps are equirectangular:
// columns wrap around in longitude, rows stop at the poles, and resizing honours both.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assets {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// The largest size inside `limit` with the aspect of `source`, never larger than `source`:
// a map is only ever shrunk, and each side stays at least one pixel.
Size fitWithin(Size source, Size limit);

struct Image {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<std::uint8_t> pixels;  // rows top first, channels interleaved

  Image() = default;
  Image(int w, int h, int c)
      : width(w), height(h), channels(c), pixels(static_cast<std::size_t>(w) * h * c) {}
  Size size() const { return {width, height}; }
  std::uint8_t* at(int x, int y) {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
  }
  const std::uint8_t* at(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
  }
};

// Throws std::runtime_error naming the file when it cannot be read or written.
Image loadImage(const std::filesystem::path& file, int channels);
void writeJpeg(const Image& image, const std::filesystem::path& file, int quality);
void writePng(const Image& image, const std::filesystem::path& file);

// Resampled to `size` with a wrapping horizontal edge and a clamped vertical one. Colour
// channels are filtered in sRGB-decoded light, so that shrinking keeps bright detail bright;
// `srgb` false filters the values as they are, for coverage and other linear data.
Image resized(const Image& image, Size size, bool srgb = true);

}  // namespace assets
