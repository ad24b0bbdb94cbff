#include "render/textures.hpp"

#include <algorithm>
#include <vector>

namespace render {

GlObject uploadTexture(const Image& image, TextureKind kind, bool wrap) {
  GlObject texture = makeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint format = kind == TextureKind::Color ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, format, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  ++glCounts().textureUploads;
  // The mipmaps are made here rather than by glGenerateMipmap, which a software rasteriser
  // runs as a draw per level through a shader it compiles first: a tenth of a second for one
  // large map.
  Image level;
  const Image* from = &image;
  for (GLint i = 1; from->width > 1 || from->height > 1; ++i) {
    level = halve(*from, kind == TextureKind::Color);
    glTexImage2D(GL_TEXTURE_2D, i, format, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
    from = &level;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

namespace {
std::size_t sizeOf(int w, int h) {
  // The mipmaps add a third.
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 * 4 / 3;
}
}  // namespace

TextureCache::TextureCache(std::filesystem::path maps, Warn warn)
    : maps_(std::move(maps)), warn_(std::move(warn)) {}

const Texture* TextureCache::find(const std::string& key) {
  const auto it = textures_.find(key);
  if (it == textures_.end()) return nullptr;
  it->second.usedIn = preparation_;
  return &it->second;
}

const Texture* TextureCache::adopt(const std::string& key, Texture texture) {
  texture.usedIn = preparation_;
  texture.bytes = sizeOf(texture.width, texture.height);
  total_ += texture.bytes;
  auto [it, fresh] = textures_.insert_or_assign(key, std::move(texture));
  return &it->second;
}

const Texture* TextureCache::file(const std::string& name, TextureKind kind) {
  const std::string key = "map:" + name + (kind == TextureKind::Data ? ":data" : "");
  if (const Texture* t = find(key)) return t;
  if (missing_.count(name)) return nullptr;
  const std::filesystem::path path = findImage(maps_, name);
  Image image;
  std::string error;
  if (path.empty()) {
    missing_.insert(name);
    warn_((maps_ / (name + ".png|.jpg")).string() + ": no such map; drawing a stand-in");
    return nullptr;
  }
  if (!readImage(path, image, error)) {
    missing_.insert(name);
    warn_(error + "; drawing a stand-in");
    return nullptr;
  }
  shrinkToFit(image, maxSize_, maxSize_);
  Texture t;
  t.gl = uploadTexture(image, kind, true);
  t.width = image.width;
  t.height = image.height;
  return adopt(key, std::move(t));
}

const Texture* TextureCache::made(const std::string& key, TextureKind kind, bool wrap,
                                  const std::function<Image()>& make) {
  if (const Texture* t = find(key)) return t;
  Image image = make();
  if (image.empty()) return nullptr;
  shrinkToFit(image, maxSize_, maxSize_);
  Texture t;
  t.gl = uploadTexture(image, kind, wrap);
  t.width = image.width;
  t.height = image.height;
  return adopt(key, std::move(t));
}

const Texture& TextureCache::white() {
  if (!white_.gl) {
    Image image;
    image.width = image.height = 1;
    image.rgba = {255, 255, 255, 255};
    white_.gl = uploadTexture(image, TextureKind::Color, true);
    white_.width = white_.height = 1;
  }
  return white_;
}

void TextureCache::trim(std::size_t budget) {
  while (total_ > budget) {
    auto oldest = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
      if (it->second.usedIn == preparation_) continue;
      if (oldest == textures_.end() || it->second.usedIn < oldest->second.usedIn) oldest = it;
    }
    if (oldest == textures_.end()) return;
    total_ -= oldest->second.bytes;
    textures_.erase(oldest);
  }
}

}  // namespace render
