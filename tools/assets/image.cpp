#include "image.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "stb.hpp"

namespace assets {

Size fitWithin(Size source, Size limit) {
  if (source.width <= 0 || source.height <= 0) return {0, 0};
  const double scale = std::min({1.0, static_cast<double>(limit.width) / source.width,
                                 static_cast<double>(limit.height) / source.height});
  auto side = [scale](int n) { return std::max(1, static_cast<int>(n * scale + 0.5)); };
  return {std::min(side(source.width), std::max(1, limit.width)),
          std::min(side(source.height), std::max(1, limit.height))};
}

Image loadImage(const std::filesystem::path& file, int channels) {
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, channels);
  if (!data) {
    throw std::runtime_error(file.string() + ": cannot read image (" + stbi_failure_reason() + ")");
  }
  Image image(w, h, channels);
  std::copy(data, data + image.pixels.size(), image.pixels.begin());
  stbi_image_free(data);
  return image;
}

void writeJpeg(const Image& image, const std::filesystem::path& file, int quality) {
  if (!stbi_write_jpg(file.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                      quality)) {
    throw std::runtime_error(file.string() + ": cannot write JPEG");
  }
}

void writePng(const Image& image, const std::filesystem::path& file) {
  if (!stbi_write_png(file.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                      image.width * image.channels)) {
    throw std::runtime_error(file.string() + ": cannot write PNG");
  }
}

Image resized(const Image& image, Size size, bool srgb) {
  if (size == image.size()) return image;
  Image out(size.width, size.height, image.channels);
  const int alpha =
      image.channels == 4 || image.channels == 2 ? image.channels - 1 : STBIR_ALPHA_CHANNEL_NONE;
  const int ok =
      stbir_resize(image.pixels.data(), image.width, image.height, 0, out.pixels.data(), out.width,
                   out.height, 0, STBIR_TYPE_UINT8, image.channels, alpha, 0, STBIR_EDGE_WRAP,
                   STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_FILTER_DEFAULT,
                   srgb ? STBIR_COLORSPACE_SRGB : STBIR_COLORSPACE_LINEAR, nullptr);
  if (!ok)
    throw std::runtime_error("resize to " + std::to_string(size.width) + "x" +
                             std::to_string(size.height) + " failed");
  return out;
}

}  // namespace assets
