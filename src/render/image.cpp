#include "render/image.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

// The stb implementations live here, private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/content_path.hpp"
#include "engine/file_io.hpp"

namespace render {

bool readImage(const std::filesystem::path& file, Image& out, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!engine::readFile(file, engine::file_cap::kImage, bytes, error)) return false;
  if (bytes.empty()) {
    error = file.string() + ": is empty";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    error = file.string() + ": " + stbi_failure_reason();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

std::filesystem::path findImage(const std::filesystem::path& folder, const std::string& name) {
  // A name from content is read inside its folder only: "../../elsewhere/secret" finds nothing.
  // `orrery check` finds pictures by the same rule.
  return engine::findImageFile(folder, name);
}

namespace {

// sRGB bytes to linear light and back, by table: the mean of four texels costs four lookups.
struct SrgbTables {
  float linear[256];
  std::uint8_t encode[4096];
  SrgbTables() {
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      linear[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    for (int i = 0; i < 4096; ++i) {
      const double l = i / 4095.0;
      const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
      encode[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
    }
  }
};
const SrgbTables& srgbTables() {
  static const SrgbTables tables;
  return tables;
}

}  // namespace

Image halve(const Image& image, bool srgb) {
  Image out;
  out.width = std::max(image.width / 2, 1);
  out.height = std::max(image.height / 2, 1);
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  // A side of one texel is not halved: its two "neighbours" are the same texel.
  const std::size_t dx = image.width > 1 ? 4 : 0;
  const std::size_t dy = image.height > 1 ? row : 0;
  const SrgbTables& t = srgbTables();
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* a = image.rgba.data() + static_cast<std::size_t>(y) * (dy ? 2 : 1) * row;
    const std::uint8_t* b = a + dy;
    std::uint8_t* o = out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4;
    for (int x = 0; x < out.width; ++x, a += 2 * dx, b += 2 * dx, o += 4) {
      if (srgb) {
        for (int c = 0; c < 3; ++c) {
          const float sum =
              t.linear[a[c]] + t.linear[a[dx + c]] + t.linear[b[c]] + t.linear[b[dx + c]];
          o[c] = t.encode[static_cast<std::size_t>(std::lround(sum * (4095.0f / 4.0f)))];
        }
        o[3] = static_cast<std::uint8_t>((a[3] + a[dx + 3] + b[3] + b[dx + 3] + 2) / 4);
      } else {
        for (int c = 0; c < 4; ++c) {
          o[c] = static_cast<std::uint8_t>((a[c] + a[dx + c] + b[c] + b[dx + c] + 2) / 4);
        }
      }
    }
  }
  return out;
}

std::vector<Image> mipChain(Image image, bool srgb) {
  std::vector<Image> levels;
  levels.push_back(std::move(image));
  while (levels.back().width > 1 || levels.back().height > 1) {
    levels.push_back(halve(levels.back(), srgb));
  }
  return levels;
}

void shrinkToFit(Image& image, int maxWidth, int maxHeight, bool srgb) {
  while ((image.width > maxWidth || image.height > maxHeight) && image.width > 1 &&
         image.height > 1) {
    image = halve(image, srgb);
  }
}

bool writePng(const std::filesystem::path& file, const Image& image, std::string& error) {
  std::string png;
  const auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                          static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4)) {
    error = file.string() + ": cannot encode the picture";
    return false;
  }
  return engine::writeFile(file, png, error);
}

}  // namespace render
