#include "render/picture_store.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "render/image.hpp"

namespace render {

namespace {

// Stills are first drawn this wide at most (a tile, a row, a thumbnail: none is shown wider at
// the window's sizes), and again wider when shown so.
constexpr int kStillWidth = 256;

}  // namespace

PictureStore::PictureStore(Sources sources, TextureCache& textures, SceneRenderer& scene,
                           Decoder& decoder, std::function<void(std::string_view)> warn)
    : sources_(std::move(sources)),
      textures_(textures),
      scene_(scene),
      decoder_(decoder),
      warn_(std::move(warn)) {}

const PictureStore::Entry* PictureStore::made(std::string_view name) const {
  const auto it = entries_.find(name);
  return it != entries_.end() && it->second.preparedIn == preparation_ ? &it->second : nullptr;
}

bool PictureStore::kept(std::string_view name) {
  return textures_.find("picture:" + std::string(name)) != nullptr;
}

const PictureStore::Entry* PictureStore::make(const std::string& name, int stillWidth) {
  Entry& entry = entries_[name];
  if (entry.texture && entry.preparedIn == preparation_ && entry.width >= stillWidth) {
    return &entry;
  }
  const std::string key = "picture:" + name;
  const Texture* t = textures_.find(key);
  if (t && t->width < stillWidth) t = nullptr;  // drawn again, wider
  bool premultiplied = entry.premultiplied;
  if (!t) {
    const std::filesystem::path file = findImage(sources_.pictures, name);
    if (!file.empty()) {
      t = textures_.made(key, TextureKind::Picture, false, [&] {
        Image image;
        std::string error;
        if (!readImage(file, image, error)) warn_(error);
        return image;
      });
      premultiplied = false;
    } else if (const Still* still = sources_.stills->find(name)) {
      entry.opaque = still->space;
      entry.fullWidth = still->width;
      // At the width it is drawn at, the table's at most: a still first drawn at the width of
      // a tile or a row, and again wider when shown wider.
      Still sized = *still;
      const int w = std::min(still->width, std::max(stillWidth, kStillWidth));
      if (w < still->width) {
        sized.width = w;
        sized.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(still->height) *
                                                                w / still->width)));
      }
      // Drawn in an earlier run from the same tables, maps and shaders: read back.
      const std::filesystem::path cached = stillFile(sized);
      std::vector<Image> levels;
      Texture read;
      if (!cached.empty()) {
        read.gl = uploadCached(cached, TextureKind::Picture, false, read.width, read.height);
      }
      if (read.gl && read.width == sized.width && read.height == sized.height) {
        read.opaque = sized.space;
        t = textures_.adopt(key, std::move(read));
      } else {
        read = Texture{};
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        GLint viewport[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The maps the still takes are not the scene's own: they may go once it is drawn.
        textures_.setMarking(false);
        Texture rendered =
            renderStill(scene_, sized, samples_, 0, target_, cached.empty() ? nullptr : &levels);
        textures_.setMarking(true);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        if (rendered.gl) t = textures_.adopt(key, std::move(rendered));
        if (t && !levels.empty()) {
          decoder_.write(cached, std::move(levels), sized.width, sized.height);
        }
      }
      premultiplied = true;
    } else {
      warn_("pictures.json: no picture \"" + name + "\", and no file of it in " +
            sources_.pictures.string());
    }
  }
  if (!t) {
    entries_.erase(name);
    return nullptr;
  }
  entry.texture = t->gl.id();
  entry.width = t->width;
  entry.height = t->height;
  entry.premultiplied = premultiplied;
  entry.opaque = premultiplied && entry.opaque;
  entry.preparedIn = preparation_;
  return &entry;
}

std::vector<std::string> PictureStore::drawnWithout(
    const std::set<std::string, std::less<>>& maps) {
  std::vector<std::string> now;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Still* still = sources_.stills->find(it->first);
    bool uses = false;
    if (still) {
      for (const StillBody& body : still->bodies) {
        const Material* m = sources_.materials->find(body.material);
        if (!m) continue;
        for (const std::string* map : {&m->map, &m->night, &m->clouds, &m->normal, &m->ringMap}) {
          uses = uses || (!map->empty() && maps.count(*map) != 0);
        }
      }
    }
    if (!uses) {
      ++it;
    } else if (it->second.preparedIn == preparation_) {
      now.push_back(it->first);
      ++it;
    } else {
      textures_.forget("picture:" + it->first);
      it = entries_.erase(it);
    }
  }
  return now;
}

void PictureStore::redraw(const std::string& name) {
  const auto it = entries_.find(name);
  if (it == entries_.end()) return;
  const int width = it->second.width;
  it->second.preparedIn = 0;
  // Its bodies look their maps up again (a part last prepared for a still keeps its stand-ins
  // otherwise).
  if (const Still* still = sources_.stills->find(name)) {
    for (const StillBody& body : still->bodies) scene_.shape(body.mesh, body.material).mapWidth = 0;
  }
  textures_.forget("picture:" + name);
  if (!make(name, width)) markMissing(name);
}

std::filesystem::path PictureStore::stillFile(const Still& still) const {
  if (!sources_.diskCache || !sources_.diskCache->enabled()) return {};
  std::uint64_t h = hashBytes(still.name, stamp_);
  h = hashNumber(
      static_cast<std::uint64_t>(still.width) << 32 | static_cast<std::uint64_t>(still.height), h);
  h = hashNumber(samples_ > 1 ? 1u : 0u, h);
  // The maps its bodies are drawn with, as the files are now.
  for (const StillBody& body : still.bodies) {
    const Material* m = sources_.materials->find(body.material);
    if (!m) continue;
    for (const std::string* map : {&m->map, &m->night, &m->clouds, &m->normal, &m->ringMap}) {
      if (!map->empty()) h = hashNumber(fileStamp(findImage(sources_.maps, *map)), h);
    }
  }
  return sources_.diskCache->file("stills", still.name, h);
}

bool PictureStore::has(std::string_view name) const {
  if (entries_.count(name) || sources_.stills->find(name)) return true;
  if (const auto it = files_.find(name); it != files_.end()) return it->second;
  const bool file = !findImage(sources_.pictures, std::string(name)).empty();
  files_.emplace(name, file);
  return file;
}

float PictureStore::aspect(std::string_view name) const {
  if (const auto it = entries_.find(name); it != entries_.end() && it->second.height > 0) {
    return static_cast<float>(it->second.width) / static_cast<float>(it->second.height);
  }
  if (const Still* s = sources_.stills->find(name)) {
    return static_cast<float>(s->width) / static_cast<float>(s->height);
  }
  return 0.0f;
}

}  // namespace render
