#include "app/check/media.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/file_io.hpp"
#include "text/text.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace orrery::check {

namespace {

// The checksum of an Ogg page: CRC-32 of polynomial 0x04C11DB7, unreflected, from zero.
std::uint32_t oggCrc(const std::uint8_t* bytes, std::size_t n) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
  return crc;
}

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::string oggFault(const std::vector<std::uint8_t>& b) {
  std::size_t at = 0;
  bool ended = false;
  int pages = 0;
  while (at < b.size()) {
    const std::string where = "page " + std::to_string(pages + 1) + ": ";
    if (ended) return where + "data after the end of the stream";
    if (b.size() - at < 27 || std::memcmp(&b[at], "OggS", 4) != 0 || b[at + 4] != 0)
      return where + "no Ogg page here";
    const std::size_t segments = b[at + 26];
    if (b.size() - at < 27 + segments) return where + "cut short";
    std::size_t body = 0;
    for (std::size_t s = 0; s < segments; ++s) body += b[at + 27 + s];
    const std::size_t length = 27 + segments + body;
    if (b.size() - at < length) return where + "cut short";
    std::vector<std::uint8_t> page(b.begin() + static_cast<std::ptrdiff_t>(at),
                                   b.begin() + static_cast<std::ptrdiff_t>(at + length));
    const std::uint32_t stored = le32(&page[22]);
    std::memset(&page[22], 0, 4);
    if (oggCrc(page.data(), page.size()) != stored) return where + "its checksum is wrong";
    const std::uint8_t flags = b[at + 5];
    if (pages == 0) {
      const std::uint8_t* packet = &b[at + 27 + segments];
      if (!(flags & 0x02) || body < 30 || std::memcmp(packet, "\x01vorbis", 7) != 0)
        return where + "no Vorbis stream begins here";
      if (packet[11] == 0 || le32(packet + 12) == 0) return where + "no channels or no rate";
    }
    ended = (flags & 0x04) != 0;
    at += length;
    ++pages;
  }
  if (!ended) return "page " + std::to_string(pages) + ": the stream is cut short";
  return {};
}

bool endsWith(const std::string& s, const char* end) {
  const std::size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

}  // namespace

std::string imageFault(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!engine::readFile(file, engine::file_cap::kImage, bytes, error)) return error;
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels =
      bytes.size() > 0x7FFFFFFF
          ? nullptr
          : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!pixels) return file.string() + ": cannot be decoded (" + stbi_failure_reason() + ")";
  stbi_image_free(pixels);
  return {};
}

std::string fontFault(const std::filesystem::path& file) {
  std::string error;
  if (!text::Font::load(file.string(), error)) return error;
  return {};
}

std::string trackFault(const std::filesystem::path& file) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!engine::readFile(file, engine::file_cap::kMusic, bytes, error)) return error;
  if (!endsWith(file.string(), ".ogg")) return {};
  const std::string fault = oggFault(bytes);
  return fault.empty() ? fault : file.string() + ": " + fault;
}

}  // namespace orrery::check
