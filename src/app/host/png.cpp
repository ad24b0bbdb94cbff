/*
 * Writes RGBA pixels to a PNG file, and builds one overview picture from a list of screenshot
 * files. Each screenshot is decoded, scaled by averaging to a common width and laid on a filled
 * grid, and the finished sheet goes out through the same writer as a single picture. The two
 * functions share no state, and both report failure by returning false with a line in `error` that
 * starts with the path.
 */
#include "app/host/png.hpp"

#include <algorithm>

#include "engine/file_io.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace app {

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error) {
  // The product is taken in size_t, so large dimensions do not overflow int before the test. A 100
  // by 50 picture needs 20000 bytes; with fewer the encoder would read past the end of the vector.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = path + ": nothing drawn to write";
    return false;
  }
  // Encoded whole first, then written and flushed with every step checked: stbi_write_png's
  // own result says only that the file opened, so a full disk left a truncated picture.
  std::string png;
  // It captures nothing, because stb takes a plain function pointer; the string reaches it through
  // the context argument instead.
  const auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                          static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    error = path + ": cannot encode the picture";
    return false;
  }
  return engine::writeFile(path, png, error);
}

bool writeContactSheet(const std::string& path, const std::vector<std::string>& shots, int columns,
                       int cellWidth, std::string& error) {
  if (shots.empty()) {
    error = path + ": no screenshots were taken";
    return false;
  }
  struct Shot {
    std::vector<std::uint8_t> px;
    int w, h;
  };
  std::vector<Shot> images;
  int cellHeight = 0;
  for (const auto& s : shots) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(s.c_str(), &w, &h, &n, 4);
    // A file that cannot be decoded is left out and the later ones move up a cell, so positions in
    // the sheet can differ from positions in `shots`.
    if (!data) continue;
    images.push_back(
        {std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4), w, h});
    stbi_image_free(data);
    // The tallest scaled picture sets the height of every row; a shorter one leaves background
    // below it.
    cellHeight = std::max(cellHeight, cellWidth * h / std::max(1, w));
  }
  if (images.empty()) {
    error = path + ": none of the screenshots could be read";
    return false;
  }
  const int gap = 6;
  const int cols = std::max(1, std::min(columns, static_cast<int>(images.size())));
  // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(images.size()) + cols - 1) / cols;
  const int W = cols * (cellWidth + gap) + gap, H = rows * (cellHeight + gap) + gap;
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(W) * H * 4, 0);
  for (std::size_t i = 0; i < sheet.size(); i += 4) {
    sheet[i] = 20, sheet[i + 1] = 24, sheet[i + 2] = 40, sheet[i + 3] = 255;
  }
  for (std::size_t k = 0; k < images.size(); ++k) {
    const Shot& s = images[k];
    const int ox = gap + static_cast<int>(k % cols) * (cellWidth + gap);
    const int oy = gap + static_cast<int>(k / cols) * (cellHeight + gap);
    const int ch = cellWidth * s.h / std::max(1, s.w);
    // A box filter: each cell pixel averages the screenshot pixels it covers.
    for (int y = 0; y < ch; ++y) {
      // The lower bound of one source row keeps the average from being empty when a picture is
      // enlarged.
      const int y0 = y * s.h / ch, y1 = std::max(y0 + 1, (y + 1) * s.h / ch);
      for (int x = 0; x < cellWidth; ++x) {
        const int x0 = x * s.w / cellWidth, x1 = std::max(x0 + 1, (x + 1) * s.w / cellWidth);
        unsigned sum[3] = {0, 0, 0}, n = 0;
        for (int yy = y0; yy < y1; ++yy) {
          for (int xx = x0; xx < x1; ++xx) {
            const std::size_t p = (static_cast<std::size_t>(yy) * s.w + xx) * 4;
            sum[0] += s.px[p], sum[1] += s.px[p + 1], sum[2] += s.px[p + 2];
            ++n;
          }
        }
        const std::size_t q = (static_cast<std::size_t>(oy + y) * W + (ox + x)) * 4;
        for (int c = 0; c < 3; ++c)
          sheet[q + c] = static_cast<std::uint8_t>(sum[c] / std::max(1u, n));
        sheet[q + 3] = 255;
      }
    }
  }
  return writePng(path, sheet, W, H, error);
}

}  // namespace app
