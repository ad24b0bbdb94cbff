#pragma once

// Textures by name: the build's maps (${assets}/maps/NAME.png or .jpg), stand-ins drawn from
// the materials where a map is missing, and pictures. A map is loaded at the width its body
// needs on the screen (and again wider when it grows there), decoded by a worker thread where
// it can wait. What the current scene uses is kept; of the rest, the most recently used are
// kept up to a small budget, for a way back to the scene before.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "render/decoder.hpp"
#include "render/disk_cache.hpp"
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
  int sourceWidth = 0;  // a map's file's own width; 0 when not from a file
  std::size_t bytes = 0;
  std::uint64_t usedIn = 0;  // the last preparation that asked for it
  bool opaque = false;       // alpha 1 everywhere
};

// How mipmapped textures made from here on are filtered between their levels:
// GL_LINEAR_MIPMAP_LINEAR by default; on a software rasteriser GL_LINEAR_MIPMAP_NEAREST, which
// reads half the texels for a difference hardly seen on a turning sphere.
void setMipmapFilter(GLint filter);

// Uploads an RGBA image as a mipmapped texture; `wrap` repeats across u (maps round a body).
GlObject uploadTexture(const Image& image, TextureKind kind, bool wrap);
// Uploads level 0 and its mipmaps as made already.
GlObject uploadLevels(const std::vector<Image>& levels, TextureKind kind, bool wrap);
// Uploads the levels kept in a disk cache file as they are read, a few rows at a time, so that
// a large picture is never held twice (read, and in the driver); `width` and `height` are
// level 0's. An empty object when the file is not one of the cache's own.
GlObject uploadCached(const std::filesystem::path& file, TextureKind kind, bool wrap, int& width,
                      int& height);

class TextureCache {
 public:
  TextureCache(std::filesystem::path maps, Warn warn, Decoder& decoder);

  // A new preparation begins: what it asks for is kept from here on.
  void beginPreparation() { ++preparation_; }
  // While off, what is asked for is not marked as the preparation's own (the maps of a still,
  // not needed once it is drawn).
  void setMarking(bool on) { marking_ = on; }

  // The map of that name from the maps folder, at least `width` texels across unless its file
  // is narrower (0: the file's own width), decoded now if it must be; nullptr (with one warning
  // per name) when the build has none.
  const Texture* file(const std::string& name, TextureKind kind, int width);
  // As file() without waiting: asks the decoder for it and returns what there is already
  // (perhaps narrower, perhaps nullptr). `ready` says whether that is as wide as asked.
  const Texture* fileSoon(const std::string& name, TextureKind kind, int width, bool& ready);
  // Whether the maps folder has no file of that name (known once asked for).
  bool missing(const std::string& name) const { return missing_.count(name) != 0; }
  // Whether the maps folder has a file of that name, without reading it.
  bool exists(const std::string& name);
  // The key a map is kept under.
  static std::string mapKey(const std::string& name, TextureKind kind) {
    return "map:" + name + (kind == TextureKind::Data ? ":data" : "");
  }
  // The texture of that key if there is one, without marking it.
  const Texture* peek(const std::string& key) const {
    const auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : &it->second;
  }
  // Uploads what the decoder has finished of what fileSoon() asked for; true when a texture
  // changed.
  bool collect();
  // Waits for everything fileSoon() asked for and uploads it.
  void waitAll();
  // Whether anything asked for by fileSoon() is still being decoded.
  bool decoding() const { return !soon_.empty(); }

  // A texture made by the caller under `key` (a stand-in map, a rendered still), made only the
  // first time.
  const Texture* made(const std::string& key, TextureKind kind, bool wrap,
                      const std::function<Image()>& make);
  // An already made one, without making it.
  const Texture* find(const std::string& key);
  // Lets go of the texture of that key, if there is one.
  void forget(const std::string& key);
  // Adopts a texture made elsewhere (a still rendered into it).
  const Texture* adopt(const std::string& key, Texture texture);
  const Texture& white();
  // Stand-ins of one colour for maps on their way, mipmapped as maps are, so that a program
  // draws them exactly as it will draw the map (a software rasteriser builds a shader for each
  // kind of texture it reads): white (a surface, tinted with the body's colour), black (a night
  // side), clear (clouds) and a flat relief.
  enum class Plain { White, Black, Clear, Flat };
  const Texture& plain(Plain which);
  // Drops textures the current preparation has not asked for, least recently used first, while
  // they take more than `budget` bytes.
  void trim(std::size_t budget);
  std::size_t bytes() const { return total_; }
  // One line for each texture, for ORRERY_TRACE.
  void traceContents() const;
  void setMaxSize(int maxSize) { maxSize_ = maxSize; }
  // Where decoded maps are kept between runs (none by default).
  void setDiskCache(const DiskCache* cache) { cache_ = cache; }
  // Small copies of a few maps, taken where the maps folder has none yet: a page draws its
  // first screen before the maps have come, its own bodies from these.
  void setSmallCopies(std::filesystem::path folder) { small_ = std::move(folder); }
  // While more maps are on their way, a map not found is drawn as a stand-in without a word.
  void setAwaiting(bool awaiting) { awaiting_ = awaiting; }
  // Files have arrived in the maps folder: the maps not found so far, or found only as small
  // copies, are looked for again, and the names of those found now are given; each is decoded
  // from its file at the next request, what was drawn meanwhile standing in until it comes.
  // With `last`, no more are coming: a map still missing is said once.
  std::set<std::string, std::less<>> filesArrived(bool last);

 private:
  struct Soon {
    std::string key;  // the texture's
    TextureKind kind;
    int width;
    bool marked;  // the preparation's own when it comes
  };
  static std::string keyOf(const std::string& name, TextureKind kind) { return mapKey(name, kind); }
  std::string decodeKey(const std::string& key, int width) const;
  int widthFor(const Texture* t, int width) const;
  const Texture* upload(const std::string& key, TextureKind kind, Decoder::Result r, bool marked);
  void mark(Texture& t) {
    if (marking_) t.usedIn = preparation_;
  }

  std::filesystem::path maps_;
  Warn warn_;
  bool warnedCache_ = false;
  void warnCache(const std::string& fault);
  Decoder& decoder_;
  const DiskCache* cache_ = nullptr;
  std::map<std::string, Texture, std::less<>> textures_;
  std::set<std::string, std::less<>> missing_;
  std::map<std::string, Soon, std::less<>> soon_;  // by decode key
  Texture white_, plain_[4];
  std::map<std::string, std::filesystem::path, std::less<>> files_;
  std::uint64_t preparation_ = 1;
  std::size_t total_ = 0;
  int maxSize_ = 2048;
  bool marking_ = true;
  std::filesystem::path small_;
  bool awaiting_ = false;
};

}  // namespace render
