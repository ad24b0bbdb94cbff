#include "render/textures.hpp"

#include <algorithm>

#include <vector>
#include "render/trace.hpp"

namespace render {

namespace {
GLint mipmapFilter = GL_LINEAR_MIPMAP_LINEAR;
}  // namespace

void setMipmapFilter(GLint filter) {
  mipmapFilter = filter;
}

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
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

GlObject uploadLevels(const std::vector<Image>& levels, TextureKind kind, bool wrap) {
  GlObject texture = makeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint format = kind == TextureKind::Color ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), format, levels[i].width, levels[i].height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, levels[i].rgba.data());
  }
  ++glCounts().textureUploads;
  const bool mipmapped = levels.size() > 1;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()) - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? mipmapFilter : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

GlObject uploadCached(const std::filesystem::path& file, TextureKind kind, bool wrap, int& width,
                      int& height) {
  GlObject texture = makeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint format = kind == TextureKind::Color ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  int levels = 0, levelWidth = 0, sourceWidth = 0, sourceHeight = 0;
  const bool read = DiskCache::readRows(
      file, sourceWidth, sourceHeight,
      [&](int level, int w, int h) {
        if (level == 0) {
          width = w;
          height = h;
        }
        levels = level + 1;
        levelWidth = w;
        glTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      },
      [&](int level, int row, int rows, const std::uint8_t* rgba) {
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, row, levelWidth, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba);
      });
  if (!read) return {};
  ++glCounts().textureUploads;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? mipmapFilter : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

namespace {
std::string noSuchMap(const std::filesystem::path& maps, const std::string& name) {
  return (maps / (name + ".png|.jpg")).string() + ": no such map; drawing a stand-in";
}
std::size_t sizeOf(int w, int h) {
  // The mipmaps add a third.
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 * 4 / 3;
}
}  // namespace

TextureCache::TextureCache(std::filesystem::path maps, Warn warn, Decoder& decoder)
    : maps_(std::move(maps)), warn_(std::move(warn)), decoder_(decoder) {}

const Texture* TextureCache::find(const std::string& key) {
  const auto it = textures_.find(key);
  if (it == textures_.end()) return nullptr;
  mark(it->second);
  return &it->second;
}

void TextureCache::forget(const std::string& key) {
  const auto it = textures_.find(key);
  if (it == textures_.end()) return;
  total_ -= it->second.bytes;
  textures_.erase(it);
}

const Texture* TextureCache::adopt(const std::string& key, Texture texture) {
  mark(texture);
  texture.bytes = sizeOf(texture.width, texture.height);
  if (const auto old = textures_.find(key); old != textures_.end()) total_ -= old->second.bytes;
  total_ += texture.bytes;
  auto [it, fresh] = textures_.insert_or_assign(key, std::move(texture));
  return &it->second;
}

int TextureCache::widthFor(const Texture* t, int width) const {
  if (width <= 0) return maxSize_;
  if (t && t->sourceWidth > 0 && width >= t->sourceWidth) return maxSize_;
  return std::min(width, maxSize_);
}

std::string TextureCache::decodeKey(const std::string& key, int width) const {
  return key + "@" + std::to_string(width);
}

const Texture* TextureCache::upload(const std::string& key, TextureKind kind, Decoder::Result r,
                                    bool marked) {
  const std::string name = key.substr(4, key.size() - 4 - (kind == TextureKind::Data ? 5 : 0));
  const auto it = textures_.find(key);
  Texture* have = it == textures_.end() ? nullptr : &it->second;
  warnCache(r.cacheFault);
  if (!r.error.empty() || r.levels.empty()) {
    if (!have) {
      missing_.insert(name);
      warn_(r.error + "; drawing a stand-in");
    }
    return have;
  }
  // A narrower decode asked for earlier does not replace a wider one.
  if (have && have->width >= r.levels[0].width) return have;
  Texture t;
  t.gl = uploadLevels(r.levels, kind, true);
  t.width = r.levels[0].width;
  t.height = r.levels[0].height;
  t.sourceWidth = r.sourceWidth;
  t.usedIn = have ? have->usedIn : 0;
  if (marked) t.usedIn = preparation_;
  t.bytes = sizeOf(t.width, t.height);
  if (have) total_ -= have->bytes;
  total_ += t.bytes;
  auto [at, fresh] = textures_.insert_or_assign(key, std::move(t));
  return &at->second;
}

const Texture* TextureCache::file(const std::string& name, TextureKind kind, int width) {
  bool ready = false;
  const Texture* t = fileSoon(name, kind, width, ready);
  if (ready || missing(name)) return t;
  // Every decode of it on its way is waited for; the widest stays.
  const std::string key = keyOf(name, kind);
  for (auto it = soon_.begin(); it != soon_.end();) {
    if (it->second.key != key) {
      ++it;
      continue;
    }
    const std::string dkey = it->first;
    const bool marked = it->second.marked;
    it = soon_.erase(it);
    upload(key, kind, decoder_.wait(dkey), marked);
  }
  return missing(name) ? nullptr : find(key);
}

const Texture* TextureCache::fileSoon(const std::string& name, TextureKind kind, int width,
                                      bool& ready) {
  ready = false;
  if (missing_.count(name)) return nullptr;
  const std::string key = keyOf(name, kind);
  const Texture* t = find(key);
  const int w = widthFor(t, width);
  if (t && (t->width >= w || (t->sourceWidth > 0 && t->width >= t->sourceWidth))) {
    ready = true;
    return t;
  }
  const std::string dkey = decodeKey(key, w);
  if (soon_.count(dkey)) return t;
  if (!exists(name)) {
    missing_.insert(name);
    if (!awaiting_) warn_(noSuchMap(maps_, name));
    return nullptr;
  }
  const std::filesystem::path& source = files_[name];
  std::filesystem::path cached;
  if (cache_ && cache_->enabled()) {
    std::uint64_t stamp = hashNumber(static_cast<std::uint64_t>(w), fileStamp(source));
    stamp = hashNumber(static_cast<std::uint64_t>(kind), stamp);
    cached = cache_->file("maps", name + (kind == TextureKind::Data ? "-data" : ""), stamp);
  }
  decoder_.request(dkey, source, w, kind == TextureKind::Color, true, cached);
  soon_[dkey] = Soon{key, kind, w, marking_};
  return t;
}

// A cache that cannot be written (a full disk) costs a decode at the next start, nothing now:
// said once a run.
void TextureCache::warnCache(const std::string& fault) {
  if (fault.empty() || warnedCache_) return;
  warnedCache_ = true;
  warn_(fault + "; maps are decoded afresh at the next start");
}

bool TextureCache::collect() {
  warnCache(decoder_.writeFault());
  bool changed = false;
  // Without a worker (a page without threads) one map is decoded here a call, so that maps
  // asked for between frames come a frame at a time rather than all in one.
  if (!soon_.empty() && !decoder_.threaded()) (void)decoder_.work();
  for (auto it = soon_.begin(); it != soon_.end();) {
    std::optional<Decoder::Result> r = decoder_.take(it->first);
    if (!r) {
      ++it;
      continue;
    }
    upload(it->second.key, it->second.kind, std::move(*r), it->second.marked);
    changed = true;
    it = soon_.erase(it);
  }
  return changed;
}

void TextureCache::waitAll() {
  while (!soon_.empty()) {
    const auto it = soon_.begin();
    const std::string dkey = it->first;
    const Soon soon = it->second;
    soon_.erase(it);
    upload(soon.key, soon.kind, decoder_.wait(dkey), soon.marked);
  }
}

const Texture* TextureCache::made(const std::string& key, TextureKind kind, bool wrap,
                                  const std::function<Image()>& make) {
  if (const Texture* t = find(key)) return t;
  Image image = make();
  if (image.empty()) return nullptr;
  shrinkToFit(image, maxSize_, maxSize_, kind == TextureKind::Color);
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

const Texture& TextureCache::plain(Plain which) {
  Texture& t = plain_[static_cast<int>(which)];
  if (!t.gl) {
    static constexpr std::uint8_t kColors[4][4] = {
        {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 0}, {128, 128, 255, 255}};
    const std::uint8_t* c = kColors[static_cast<int>(which)];
    std::vector<Image> levels(2);
    levels[0].width = levels[0].height = 2;
    levels[1].width = levels[1].height = 1;
    for (Image& level : levels) {
      for (int i = 0; i < level.width * level.height; ++i)
        level.rgba.insert(level.rgba.end(), c, c + 4);
    }
    t.gl =
        uploadLevels(levels, which == Plain::Flat ? TextureKind::Data : TextureKind::Color, true);
    t.width = t.height = 2;
  }
  return t;
}

bool TextureCache::exists(const std::string& name) {
  if (missing_.count(name)) return false;
  auto it = files_.find(name);
  if (it == files_.end()) {
    std::filesystem::path file = findImage(maps_, name);
    if (file.empty() && !small_.empty()) file = findImage(small_, name);
    it = files_.emplace(name, std::move(file)).first;
  }
  return !it->second.empty();
}

std::set<std::string, std::less<>> TextureCache::filesArrived(bool last) {
  std::set<std::string, std::less<>> found;
  for (auto& [name, file] : files_) {
    if (!file.empty() && (small_.empty() || file.parent_path() != small_)) continue;
    std::filesystem::path now = findImage(maps_, name);
    if (now.empty()) {
      if (last && file.empty()) warn_(noSuchMap(maps_, name));
      continue;
    }
    file = std::move(now);
    missing_.erase(name);
    found.insert(name);
    // A texture of the small copy is whole no longer: a request as wide decodes the file.
    for (const TextureKind kind : {TextureKind::Color, TextureKind::Data}) {
      if (const auto t = textures_.find(keyOf(name, kind)); t != textures_.end()) {
        t->second.sourceWidth = 0;
      }
    }
  }
  if (last) awaiting_ = false;
  return found;
}

void TextureCache::traceContents() const {
  for (const auto& [key, t] : textures_) {
    traceLine(key + (t.usedIn == preparation_ ? " (KB, used)" : " (KB)"),
              static_cast<double>(t.bytes) / 1024.0);
  }
}

void TextureCache::trim(std::size_t budget) {
  std::size_t unused = 0;
  for (const auto& [key, t] : textures_) {
    if (t.usedIn != preparation_) unused += t.bytes;
  }
  while (unused > budget) {
    auto oldest = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
      if (it->second.usedIn == preparation_) continue;
      if (oldest == textures_.end() || it->second.usedIn < oldest->second.usedIn) oldest = it;
    }
    if (oldest == textures_.end()) return;
    total_ -= oldest->second.bytes;
    unused -= oldest->second.bytes;
    // A decode still on its way for it is dropped with it.
    for (auto s = soon_.begin(); s != soon_.end();) {
      if (s->second.key != oldest->first) {
        ++s;
        continue;
      }
      decoder_.forget(s->first);
      s = soon_.erase(s);
    }
    textures_.erase(oldest);
  }
}

}  // namespace render
