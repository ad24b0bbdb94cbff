#pragma once

// Textures by name: the build's maps (${assets}/maps/NAME.png or .jpg), stand-ins drawn from
// the materials where a map is missing, and pictures. Each is uploaded once and kept across
// scenes while it fits in the budget; what the current scene uses is never dropped.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "render/gl_objects.hpp"
#include "render/image.hpp"

namespace render {

using Warn = std::function<void(std::string_view)>;

enum class TextureKind {
  Color,    // sRGB colour (alpha linear), decoded to linear light by the sampler
  Data,     // linear values: normal maps
  Picture,  // sRGB values kept as they are, for the interface, which composes in sRGB
};

struct Texture {
  GlObject gl;
  int width = 0, height = 0;
  std::size_t bytes = 0;
  std::uint64_t usedIn = 0;  // the last preparation that asked for it
};

// Uploads an RGBA image as a mipmapped texture; `wrap` repeats across u (maps round a body).
GlObject uploadTexture(const Image& image, TextureKind kind, bool wrap);

class TextureCache {
 public:
  TextureCache(std::filesystem::path maps, Warn warn);

  // A new preparation begins: what it asks for is kept from here on.
  void beginPreparation() { ++preparation_; }
  // The map of that name from the maps folder, or nullptr (with one warning per name) when
  // the build has none.
  const Texture* file(const std::string& name, TextureKind kind);
  // A texture made by the caller under `key` (a stand-in map, a rendered still), made only the
  // first time.
  const Texture* made(const std::string& key, TextureKind kind, bool wrap,
                      const std::function<Image()>& make);
  // An already made one, without making it.
  const Texture* find(const std::string& key);
  // Adopts a texture made elsewhere (a still rendered into it).
  const Texture* adopt(const std::string& key, Texture texture);
  const Texture& white();
  // Drops textures no preparation since `keepBack` asked for, oldest first, while the total
  // is over `budget` bytes.
  void trim(std::size_t budget);
  std::size_t bytes() const { return total_; }
  void setMaxSize(int maxSize) { maxSize_ = maxSize; }

 private:
  std::filesystem::path maps_;
  Warn warn_;
  std::map<std::string, Texture, std::less<>> textures_;
  std::set<std::string, std::less<>> missing_;
  Texture white_;
  std::uint64_t preparation_ = 1;
  std::size_t total_ = 0;
  int maxSize_ = 2048;
};

}  // namespace render
