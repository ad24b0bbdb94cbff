#include "render/renderer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/binding.hpp"
#include "engine/camera.hpp"
#include "engine/object.hpp"
#include "engine/scene_desc.hpp"
#include "engine/styles.hpp"
#include "engine/transform.hpp"
#include "engine/world.hpp"
#include "render/disk_cache.hpp"
#include "render/gl.hpp"
#include "render/gl_objects.hpp"
#include "render/icons.hpp"
#include "render/picture_table.hpp"
#include "render/scene_renderer.hpp"
#include "render/shaders.hpp"
#include "render/still.hpp"
#include "render/textures.hpp"
#include "render/trace.hpp"
#include "render/ui_batch.hpp"

namespace render {

Color hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

bool isSoftwareRenderer(std::string_view renderer) {
  for (const std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
    if (renderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

namespace {

// Textures the current scene does not use are dropped, least recently used first, past this.
constexpr std::size_t kTextureBudget = 8u << 20;
// The disk cache's folder is pruned to this when the renderer starts.
constexpr std::uintmax_t kDiskCacheBudget = 192u << 20;
// Changed when stills are drawn otherwise than before, so that none drawn before is read.
constexpr std::uint64_t kStillsVersion = 4;
// The printable ASCII letters.
constexpr int kCommonGlyphs = 127 - 32;
// Stills are first drawn this wide at most (a tile, a row, a thumbnail: none is shown wider at
// the window's sizes), and again wider when shown so.
constexpr int kStillWidth = 256;

std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
void bytes(Color c, float opacity, std::uint8_t out[4]) {
  out[0] = byte(c.r);
  out[1] = byte(c.g);
  out[2] = byte(c.b);
  out[3] = byte(c.a * opacity);
}

// The world matrix of a shown object, from the engine's world position, rotation and scale.
glm::mat4 worldMatrix(const engine::Object& o) {
  const glm::mat4 t = glm::translate(glm::mat4(1.0f), engine::worldPosition(o));
  return glm::scale(t * glm::mat4_cast(engine::worldRotation(o)), engine::worldScale(o));
}

// Visits the shown objects of the world in scene order.
template <class Fn>
void walkShown(const engine::Object& o, Fn& fn) {
  if (!o.active()) return;
  fn(o);
  for (const auto& child : o.children()) walkShown(*child, fn);
}
template <class Fn>
void forShown(const engine::World& world, Fn fn) {
  for (const auto& root : world.roots()) walkShown(*root, fn);
}

// The six planes of a view's frustum, inward, for culling bodies out of sight.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  bool sees(glm::vec3 c, float r) const {
    for (const glm::vec4& p : planes) {
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

// glClearDepthf is ES's and GL 4.1's; a 3.3 core context has the double one.
void clearDepthTo(float depth) {
#ifdef ORRERY_GLES
  glClearDepthf(depth);
#else
  glClearDepth(static_cast<double>(depth));
#endif
}

// Under each rectangle the depth is made the nearest there is.
void clearDepthUnder(const std::vector<Scissor>& rects) {
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  clearDepthTo(0.0f);
  for (const Scissor& o : rects) {
    glScissor(o.x, o.y, o.w, o.h);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  clearDepthTo(1.0f);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace

struct Renderer::Impl {
  Options options;
  Warn warn;
  MaterialTable materials;
  PictureTable stills;
  DiskCache diskCache;
  std::uint64_t stillsStamp = 0;  // what every cached still was drawn from: tables, shaders
  Decoder decoder;
  TextureCache textures;
  SceneRenderer scene;
  UiBatch ui;
  std::unique_ptr<text::Atlas> atlas;
  // The icons and the glyphs in one texture, the icons' rows first, so that panels, icons and
  // texts draw with one program and one texture read.
  GlObject shapesTexture;
  int shapesWidth = 1, shapesHeight = 1, iconRows = 0, glyphSize = 0;
  IconAtlas icons;
  std::set<std::string, std::less<>> warned;
  std::uint64_t preparation = 0;
  bool software = false;  // the context draws on the processor (llvmpipe and the like)
  // What the preparation under way has still to make, in order: models by mesh and material,
  // and pictures; and the same as sets, to find whether a model or picture drawn is waiting.
  std::vector<std::pair<std::string, std::string>> queuedModels;
  std::vector<std::string> queuedPictures;
  // Models of scenes not loaded yet whose programs are warmed between frames.
  struct Expected {
    std::string mesh, material;
    int lights = 1;
  };
  std::deque<Expected> expected;
  // Pictures the screen shows as stand-ins, in the order they were shown: made first.
  std::vector<std::string> shownPictures;
  std::set<std::string, std::less<>> waitingModels, waitingPictures, preparedModels;
  std::size_t nextModel = 0, nextPicture = 0;
  int nextGlyph = 0;  // of the printable ASCII letters of both faces, made between frames
  // Stills shown wider than they were drawn, by the width they are shown at: drawn again before
  // the next frame.
  std::map<std::string, int, std::less<>> widerStills;
  int sceneLightCount = 1;
  bool trimmed = true;
  bool preloaded = false;
  bool picturesWarmed = false;

  struct PictureEntry {
    GLuint texture = 0;
    int width = 0, height = 0;
    bool premultiplied = false;
    bool opaque = false;  // covers whatever lies behind it
    int fullWidth = 0;    // a still's width in the table, which it is drawn at when shown so wide
    std::uint64_t preparedIn = 0;
  };
  std::map<std::string, PictureEntry, std::less<>> pictures;
  std::set<std::string, std::less<>> missingPictures, missingIcons;
  // Whether the assets hold a file of a picture, by name, as asked.
  mutable std::map<std::string, bool, std::less<>> pictureFiles;

  // The frame.
  int width = 1, height = 1;
  GLint target = 0;
  float opacity = 1.0f;
  std::vector<Scissor> clips;
  std::vector<DrawItem> items;
  // The scene waits until the end of the frame, and is not drawn at all when the interface
  // covers the whole screen with something opaque (a picture view).
  enum class SceneDraw { None, Backdrop, Models } sceneDraw = SceneDraw::None;
  View sceneView;
  Lights sceneLights;
  float sceneTime = 0.0f;
  bool covered = false;
  float sceneDim = 1.0f;  // what the veils of this frame's interface leave of the scene
  // Where the interface lays something (all but) opaque over the scene: the scene's bodies are
  // not shaded there.
  std::vector<Scissor> occluders;
  std::chrono::steady_clock::time_point frameBegun{};
  double sceneMs = 0.0;

  explicit Impl(Options o)
      : options(std::move(o)),
        warn(options.warn ? Warn(options.warn) : Warn([](std::string_view line) {
          std::fprintf(stderr, "orrery: render: %.*s\n", static_cast<int>(line.size()),
                       line.data());
        })),
        diskCache(options.cache),
        decoder(options.threads),
        textures(
            options.assets / "maps", [this](std::string_view l) { warnOnce(l); }, decoder),
        scene(materials, textures, [this](std::string_view l) { warnOnce(l); }) {
    clips.reserve(16);
    items.reserve(256);
  }

  void warnOnce(std::string_view line) {
    if (warned.count(line)) return;
    warned.emplace(line);
    warn(line);
  }

  Scissor clip() const { return clips.empty() ? Scissor{} : clips.back(); }
  // Whether a rectangle, within half a pixel, covers the whole screen.
  bool coversScreen(float x0, float y0, float x1, float y1) const {
    return x0 <= 0.5f && y0 <= 0.5f && x1 >= static_cast<float>(width) - 0.5f &&
           y1 >= static_cast<float>(height) - 0.5f;
  }
  // Whether what the clip lets through is the whole screen.
  bool clipCoversScreen() const {
    const Scissor c = clip();
    return !c.on || coversScreen(static_cast<float>(c.x), static_cast<float>(c.y),
                                 static_cast<float>(c.x + c.w), static_cast<float>(c.y + c.h));
  }
  // Keeps the whole pixels of a rectangle (within the clip) as an occluder of the scene.
  void occlude(float x0, float y0, float x1, float y1) {
    const Scissor c = clip();
    if (c.on) {
      x0 = std::max(x0, static_cast<float>(c.x));
      y0 = std::max(y0, static_cast<float>(c.y));
      x1 = std::min(x1, static_cast<float>(c.x + c.w));
      y1 = std::min(y1, static_cast<float>(c.y + c.h));
    }
    const int ix0 = static_cast<int>(std::ceil(x0)), iy0 = static_cast<int>(std::ceil(y0));
    const int ix1 = static_cast<int>(std::floor(x1)), iy1 = static_cast<int>(std::floor(y1));
    if (ix1 - ix0 < 32 || iy1 - iy0 < 32 || occluders.size() >= 16) return;
    occluders.push_back({ix0, iy0, ix1 - ix0, iy1 - iy0, true});
  }

  const PictureEntry* picture(std::string_view name);
  const PictureEntry* ensurePicture(const std::string& name, int stillWidth = 0);
  std::filesystem::path stillFile(const Still& still) const;
  void beginPreparation(const engine::World& world, bool everything);
  // Makes the first picture shown as a stand-in; false when there is none.
  bool makeShownPicture();
  // Draws the interface's programs once into one pixel: those of pictures, or the others.
  void warmInterface(bool pictures);
  bool prepareQueued(double budgetMs);
  void makeShapesTexture();
  void uploadGlyphs(const text::Atlas::Region& r);
};

void Renderer::Impl::makeShapesTexture() {
  glyphSize = atlas->size();
  shapesWidth = std::max(glyphSize, icons.size);
  shapesHeight = iconRows + glyphSize;
  shapesTexture = makeTexture();
  glBindTexture(GL_TEXTURE_2D, shapesTexture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, shapesWidth, shapesHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, icons.size, iconRows, GL_RED, GL_UNSIGNED_BYTE,
                  icons.pixels.data());
  ++glCounts().textureUploads;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  uploadGlyphs({0, 0, glyphSize, glyphSize});
}

void Renderer::Impl::uploadGlyphs(const text::Atlas::Region& r) {
  if (r.w <= 0 || r.h <= 0) return;
  glBindTexture(GL_TEXTURE_2D, shapesTexture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, glyphSize);
  const std::size_t from = static_cast<std::size_t>(r.y) * static_cast<std::size_t>(glyphSize) +
                           static_cast<std::size_t>(r.x);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, iconRows + r.y, r.w, r.h, GL_RED, GL_UNSIGNED_BYTE,
                  atlas->pixels().data() + from);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  atlas->markClean();
}

Renderer::Renderer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}
Renderer::~Renderer() = default;

void Renderer::setSamples(int samples) {
  impl_->options.samples = samples;
}

void Renderer::preload(const text::FontSet& fonts) {
  Impl& d = *impl_;
  TraceSection t("renderer preload");
  d.preloaded = true;
  if (d.diskCache.enabled()) {
    d.diskCache.prune(kDiskCacheBudget);
    std::uint64_t h = hashNumber(fileHash(d.options.content / "materials.json"), kStillsVersion);
    h = hashNumber(fileHash(d.options.content / "pictures.json"), h);
    for (const char* source :
         {shaders::kBodyVertex, shaders::kBodyFragment, shaders::kRingFragment,
          shaders::kCutFragment, shaders::kPointsVertex, shaders::kPointsFragment,
          shaders::kGlowVertex, shaders::kGlowFragment, shaders::kBackdropVertex,
          shaders::kBackdropFragment}) {
      h = hashBytes(source, h);
    }
    d.stillsStamp = h;
  }
  std::string tableError;
  if (!d.materials.load(d.options.content / "materials.json", tableError)) d.warn(tableError);
  if (!d.stills.load(d.options.content / "pictures.json", tableError)) d.warn(tableError);
  d.icons = makeIconAtlas();
  for (const auto& [name, e] : d.icons.entries)
    d.iconRows = std::max(d.iconRows, e.y + d.icons.cell);
  // The glyphs a frame draws are made as it asks for them. The letters of most labels are made
  // here when there is time to spare before the context (a thread while the window opens),
  // otherwise between frames, with what the scene shows later.
  d.atlas = std::make_unique<text::Atlas>(fonts);
  if (d.options.earlyGlyphs) {
    for (; d.nextGlyph < 2 * kCommonGlyphs; ++d.nextGlyph) {
      const text::Face face = d.nextGlyph < kCommonGlyphs ? text::Face::Regular : text::Face::Bold;
      (void)d.atlas->glyph(face, static_cast<char32_t>(32 + d.nextGlyph % kCommonGlyphs));
    }
  }
}

bool Renderer::init(const text::FontSet& fonts, std::string& error) {
  Impl& d = *impl_;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    error = "no current GL context";
    return false;
  }
#ifndef ORRERY_GLES
  if (!d.options.gles && epoxy_gl_version() < 33) {
    error = std::string("OpenGL 3.3 is needed; the context offers ") + version;
    return false;
  }
  if (!d.options.gles) {
    // Core profiles draw the points' sizes from the shaders only when asked; ES always does.
    glEnable(GL_PROGRAM_POINT_SIZE);
    glDisable(GL_FRAMEBUFFER_SRGB);
    if (d.options.samples > 1) glEnable(GL_MULTISAMPLE);
  }
#endif
  // Until the first frame says otherwise, the window is as large as the context's first
  // viewport.
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  d.width = std::max(viewport[2], 1);
  d.height = std::max(viewport[3], 1);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &d.target);
  // A software rasteriser pays for every texel read: its maps are read from one mipmap level.
  const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  d.software = isSoftwareRenderer(rendererName ? rendererName : "");
  setMipmapFilter(d.software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  GLint maxTexture = 2048;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  d.textures.setMaxSize(std::min(maxTexture, 2048));

  d.textures.setDiskCache(&d.diskCache);
  if (!d.preloaded) preload(fonts);

  {
    TraceSection t("scene programs");
    if (!d.scene.init(d.options.gles, error)) return false;
  }
  {
    TraceSection t("interface program");
    if (!d.ui.init(d.options.gles, error)) return false;
  }
  // A software rasteriser pays for every pixel of every panel, letter and shadow each frame: an
  // interface that stays the same is drawn once and laid over the frames from a texture.
  // ORRERY_UI_LAYER=0 turns that off, =1 on wherever the renderer runs.
  const char* layer = std::getenv("ORRERY_UI_LAYER");
  d.ui.useLayer(layer && *layer ? std::strcmp(layer, "0") != 0 : d.software);
  d.makeShapesTexture();
  {
    // What every scene's first frame draws, drawn once now into one pixel: the backdrop and
    // the interface's programs, with the textures they read. Pictures, which a scene's first
    // frame draws as stand-ins, are drawn so between frames.
    TraceSection w("warm programs");
    d.scene.warmBackdrop();
    glViewport(0, 0, d.width, d.height);
    d.warmInterface(false);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void Renderer::Impl::warmInterface(bool pictured) {
  const Texture* still = nullptr;
  if (pictured) {
    still = textures.made("warm:picture", TextureKind::Picture, false, [] {
      Image i;
      i.width = i.height = 4;
      i.rgba.assign(4 * 4 * 4, 255);
      return i;
    });
    if (!still) return;
  }
  UiQuad q{};
  q.x1 = q.y1 = 1.0f;
  q.color[3] = 255;
  const Scissor none;
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glViewport(0, 0, 1, 1);
  ui.begin(1, 1);
  if (still) {
    ui.add(q, UiProgram::Panel, still->gl.id(), none);
    ui.add(q, UiProgram::Picture, still->gl.id(), none);
  } else {
    // Panels without a picture read a plain texture of their own: a batch apart.
    ui.add(q, UiProgram::Flat, 0, none);
    ui.add(q, UiProgram::Panel, 0, none);
    ui.add(q, UiProgram::Sdf, 0, none);
  }
  ui.flushDirect(shapesTexture.id(), shapesWidth, shapesHeight);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void Renderer::expect(const engine::SceneDesc& desc) {
  Impl& d = *impl_;
  // As many lights as are shown when it loads, and up to all it has, which its behaviours may
  // show.
  std::vector<bool> shown(desc.objects.size(), false);
  int fewest = 0, most = 0;
  for (std::size_t i = 0; i < desc.objects.size(); ++i) {
    const auto& o = desc.objects[i];
    shown[i] = o.active && (!o.parent || (*o.parent < i && shown[*o.parent]));
    if (!o.light) continue;
    ++most;
    if (shown[i]) ++fewest;
  }
  fewest = std::clamp(fewest, 1, Lights::kMax);
  most = std::clamp(most, fewest, Lights::kMax);
  for (int lights = fewest; lights <= most; ++lights) {
    for (const auto& o : desc.objects) {
      if (o.model) d.expected.push_back({o.model->mesh, o.model->material, lights});
    }
  }
}

const Renderer::Impl::PictureEntry* Renderer::Impl::ensurePicture(const std::string& name,
                                                                  int stillWidth) {
  PictureEntry& entry = pictures[name];
  if (entry.texture && entry.preparedIn == preparation && entry.width >= stillWidth) {
    return &entry;
  }
  const std::string key = "picture:" + name;
  const Texture* t = textures.find(key);
  if (t && t->width < stillWidth) t = nullptr;  // drawn again, wider
  bool premultiplied = entry.premultiplied;
  if (!t) {
    const std::filesystem::path file = findImage(options.assets / "pictures", name);
    if (!file.empty()) {
      t = textures.made(key, TextureKind::Picture, false, [&] {
        Image image;
        std::string error;
        if (!readImage(file, image, error)) warnOnce(error);
        return image;
      });
      premultiplied = false;
    } else if (const Still* still = stills.find(name)) {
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
      int sourceWidth = 0, sourceHeight = 0;
      if (!cached.empty() && DiskCache::read(cached, levels, sourceWidth, sourceHeight) &&
          levels[0].width == sized.width && levels[0].height == sized.height) {
        Texture read;
        read.gl = uploadLevels(levels, TextureKind::Picture, false);
        read.width = sized.width;
        read.height = sized.height;
        read.opaque = sized.space;
        t = textures.adopt(key, std::move(read));
      } else {
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        GLint viewport[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // The maps the still takes are not the scene's own: they may go once it is drawn.
        textures.setMarking(false);
        Texture rendered = renderStill(scene, sized, options.samples, 0,
                                       StillTarget{static_cast<GLuint>(target), width, height},
                                       cached.empty() ? nullptr : &levels);
        textures.setMarking(true);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        if (rendered.gl) t = textures.adopt(key, std::move(rendered));
        if (t && !levels.empty()) {
          decoder.write(cached, std::move(levels), sized.width, sized.height);
        }
      }
      premultiplied = true;
    } else {
      warnOnce("pictures.json: no picture \"" + name + "\", and no file of it in " +
               (options.assets / "pictures").string());
    }
  }
  if (!t) {
    pictures.erase(name);
    return nullptr;
  }
  entry.texture = t->gl.id();
  entry.width = t->width;
  entry.height = t->height;
  entry.premultiplied = premultiplied;
  entry.opaque = premultiplied && entry.opaque;
  entry.preparedIn = preparation;
  return &entry;
}

std::filesystem::path Renderer::Impl::stillFile(const Still& still) const {
  if (!diskCache.enabled()) return {};
  std::uint64_t h = hashBytes(still.name, stillsStamp);
  h = hashNumber(
      static_cast<std::uint64_t>(still.width) << 32 | static_cast<std::uint64_t>(still.height), h);
  h = hashNumber(options.samples > 1 ? 1u : 0u, h);
  // The maps its bodies are drawn with, as the files are now.
  for (const StillBody& body : still.bodies) {
    const Material* m = materials.find(body.material);
    if (!m) continue;
    for (const std::string* map : {&m->map, &m->night, &m->clouds, &m->normal, &m->ringMap}) {
      if (!map->empty()) h = hashNumber(fileStamp(findImage(options.assets / "maps", *map)), h);
    }
  }
  return diskCache.file("stills", still.name, h);
}

const Renderer::Impl::PictureEntry* Renderer::Impl::picture(std::string_view name) {
  const auto it = pictures.find(name);
  if (it != pictures.end() && it->second.preparedIn == preparation) return &it->second;
  // A name known to have no picture stays without one, and costs a frame nothing more.
  if (missingPictures.count(name)) return nullptr;
  // Shown before its turn in the queue, or shown by the scene's first frame: a stand-in stands
  // there until it is made, first of what is made between frames. Not queued at all: made
  // late, once.
  if (const auto waiting = waitingPictures.find(name); waiting != waitingPictures.end()) {
    waitingPictures.erase(waiting);
    shownPictures.emplace_back(name);
    return nullptr;
  }
  if (std::find(shownPictures.begin(), shownPictures.end(), name) != shownPictures.end()) {
    return nullptr;
  }
  warnOnce("picture \"" + std::string(name) + "\" was not prepared with the scene");
  const PictureEntry* made = ensurePicture(std::string(name));
  if (!made) missingPictures.emplace(name);
  return made;
}

bool Renderer::Impl::makeShownPicture() {
  if (shownPictures.empty()) return false;
  const std::string name = shownPictures.front();
  shownPictures.erase(shownPictures.begin());
  TraceSection t(name);
  if (!ensurePicture(name)) missingPictures.insert(name);
  return true;
}

namespace {

// The main camera's view of the world at the engine's screen size, or nothing without one.
std::optional<View> cameraView(const engine::World& world, int width, int height) {
  const engine::Object* camera = world.mainCamera();
  if (!camera || !camera->camera) return std::nullopt;
  const engine::Camera& c = *camera->camera;
  return makeView(engine::worldPosition(*camera), glm::mat3_cast(engine::worldRotation(*camera)),
                  c.orthographic, engine::viewFov(c), engine::viewHalfHeight(c), c.nearClip,
                  c.farClip, width, height);
}

// A model's body radius on the screen through `view`; 0 behind the camera.
float pixelsOf(const glm::mat4& model, const View& view) {
  const glm::mat3 m3(model);
  const float largest = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
  const float body = kBodyRadius * largest;
  if (view.orthographic) return body * view.pixelsPerUnit;
  const float depth = glm::dot(glm::vec3(model[3]) - view.position, view.forward);
  return depth > 1e-3f ? body * view.pixelsPerUnit / depth : 0.0f;
}

std::string modelKey(const std::string& mesh, const std::string& material) {
  return mesh + "\n" + material;
}

}  // namespace

void Renderer::Impl::beginPreparation(const engine::World& world, bool everything) {
  ++preparation;
  textures.beginPreparation();
  queuedModels.clear();
  queuedPictures.clear();
  shownPictures.clear();
  waitingModels.clear();
  waitingPictures.clear();
  preparedModels.clear();
  nextModel = nextPicture = 0;
  trimmed = false;
  const glm::vec2 screen = world.screenSize();
  const std::optional<View> view = cameraView(world, std::max(1, static_cast<int>(screen.x)),
                                              std::max(1, static_cast<int>(screen.y)));
  sceneLightCount = 0;
  world.forEachObject([&](engine::Object& o) {
    if (o.light && o.shown()) ++sceneLightCount;
  });
  sceneLightCount = std::clamp(sceneLightCount, 1, Lights::kMax);

  // The models shown now (all of them, for a whole preparation), each at the largest size it
  // takes on the screen; the pictures shown now; the rest in scene order, for later.
  std::map<std::string, std::pair<const engine::Model*, float>, std::less<>> now;
  std::set<std::string, std::less<>> nowPictures, queuedNames;
  const auto want = [&](const std::string& name, bool shown) {
    if (engine::isLookPicture(name) || icons.find(name)) return;
    if (shown || everything) {
      nowPictures.insert(name);
    } else if (queuedNames.insert(name).second) {
      queuedPictures.push_back(name);
    }
  };
  world.forEachObject([&](engine::Object& o) {
    const bool shown = o.shown();
    if (o.model) {
      const std::string key = modelKey(o.model->mesh, o.model->material);
      if (shown || everything) {
        const float pixels = view ? pixelsOf(worldMatrix(o), *view) : 0.0f;
        auto [it, fresh] = now.try_emplace(key, o.model.operator->(), pixels);
        it->second.second = std::max(it->second.second, pixels);
      } else if (waitingModels.insert(key).second) {
        queuedModels.emplace_back(o.model->mesh, o.model->material);
      }
    }
    if (o.image) want(o.image->picture, shown);
    // A facts panel's sizes draw the body's thumbnail beside Earth's or the Moon's.
    if (o.widget && o.label && o.widget->style == engine::Style::Sizes) {
      for (const std::string& body : {o.label->text, std::string("earth"), std::string("moon")}) {
        // Only those the picture table makes: the others are drawn as plain discs.
        if (stills.find("thumb-" + body)) want("thumb-" + body, false);
      }
    }
    for (const auto& b : o.behaviours()) {
      for (const engine::SlotInfo& slot : b->classInfo().slots) {
        if (slot.kind == engine::SlotKind::Picture) want(slot.picture(*b).value(), false);
      }
    }
  });
  for (const auto& [key, model] : now) {
    waitingModels.erase(key);
    preparedModels.insert(key);
  }
  for (const std::string& name : queuedPictures) waitingPictures.insert(name);
  for (const std::string& name : nowPictures) waitingPictures.erase(name);

  // Every map shown now is asked for, and decoded by the worker: the scene's first frame draws
  // stand-ins for those still on their way, which come in the frames after.
  for (const auto& [key, model] : now) {
    TraceSection t(model.first->material);
    const ModelParts& parts =
        scene.prepare(model.first->mesh, model.first->material, preparation, model.second, false);
    scene.buildProgram(parts, sceneLightCount);
  }
  // What the scene before used and this one does not goes before this one's maps come, so that
  // the two scenes' textures are never all held at once.
  textures.trim(kTextureBudget);
  // Pictures shown now that are made already (kept from a scene before) are taken now; the
  // others are made first between frames, a stand-in in their place meanwhile.
  for (const std::string& name : nowPictures) {
    const Texture* kept = textures.find("picture:" + name);
    if (kept || missingPictures.count(name)) {
      if (!ensurePicture(name)) missingPictures.insert(name);
    } else {
      shownPictures.push_back(name);
    }
  }
}

bool Renderer::Impl::prepareQueued(double budgetMs) {
  const auto start = std::chrono::steady_clock::now();
  const auto spent = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  textures.collect();
  // Pictures on the screen as stand-ins come first, then stills shown wider than drawn.
  while (!shownPictures.empty() && spent() < budgetMs) makeShownPicture();
  if (!picturesWarmed && spent() < budgetMs) {
    picturesWarmed = true;
    warmInterface(true);
    // A clear of part of the screen is a draw for a software rasteriser, through a program it
    // makes the first time: 4 ms (20 without its shader cache) on the first frame of the
    // first scene that opens with a reading panel over it, paid here instead.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    clearDepthUnder({Scissor{0, 0, 1, 1, true}});
  }
  while (!widerStills.empty() && spent() < budgetMs) {
    const auto it = widerStills.begin();
    const std::string name = it->first;
    const int wide = it->second;
    widerStills.erase(it);
    TraceSection t(name);
    ensurePicture(name, wide);
  }
  // The letters of most labels, a few at a time.
  while (nextGlyph < 2 * kCommonGlyphs && spent() < budgetMs) {
    for (int i = 0; i < 16 && nextGlyph < 2 * kCommonGlyphs; ++i, ++nextGlyph) {
      const text::Face face = nextGlyph < kCommonGlyphs ? text::Face::Regular : text::Face::Bold;
      (void)atlas->glyph(face, static_cast<char32_t>(32 + nextGlyph % kCommonGlyphs));
    }
  }
  // Hidden models next: their maps are decoded by the worker, asked for now.
  while (nextModel < queuedModels.size() && spent() < budgetMs) {
    const auto& [mesh, material] = queuedModels[nextModel++];
    const std::string key = modelKey(mesh, material);
    if (!waitingModels.count(key)) continue;  // shown, and made, meanwhile
    waitingModels.erase(key);
    preparedModels.insert(key);
    const ModelParts& parts = scene.prepare(mesh, material, preparation, 0.0f, false);
    scene.buildProgram(parts, sceneLightCount);
  }
  while (nextModel >= queuedModels.size() && nextPicture < queuedPictures.size() &&
         spent() < budgetMs) {
    const std::string& name = queuedPictures[nextPicture++];
    if (!waitingPictures.count(name)) continue;
    waitingPictures.erase(name);
    TraceSection t(name);
    if (!ensurePicture(name)) missingPictures.insert(name);
  }
  // Last, the programs of scenes a press may load.
  while (nextModel >= queuedModels.size() && nextPicture >= queuedPictures.size() &&
         !expected.empty() && spent() < budgetMs) {
    const Expected e = expected.front();
    expected.pop_front();
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (scene.warm(e.mesh, e.material, e.lights)) {
      glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
  }
  const bool queued = nextModel < queuedModels.size() || nextPicture < queuedPictures.size() ||
                      !widerStills.empty() || !shownPictures.empty() ||
                      nextGlyph < 2 * kCommonGlyphs;
  if (!queued && !textures.decoding() && !trimmed) {
    // Everything of the scene is made: what it does not use may go.
    trimmed = true;
    textures.trim(kTextureBudget);
#ifdef __GLIBC__
    // What the scene before and this one's making freed goes back to the system, rather than
    // waiting in the allocator's free lists for a scene that may never need it.
    malloc_trim(0);
#endif
    if (tracing()) {
      textures.traceContents();
      traceLine("textures (MB)", static_cast<double>(textures.bytes()) / 1048576.0);
      traceLine("programs (count)", static_cast<double>(glCounts().programs));
    }
  }
  return queued || textures.decoding() || !expected.empty();
}

void Renderer::prepare(const engine::World& world) {
  Impl& d = *impl_;
  d.beginPreparation(world, true);
  while (d.prepareQueued(1e9)) {
    // Only decodes of maps are left, which the worker finishes.
    d.textures.waitAll();
  }
}

void Renderer::prepareShown(const engine::World& world) {
  impl_->beginPreparation(world, false);
}

bool Renderer::prepareMore(double budgetMs) {
  return impl_->prepareQueued(budgetMs);
}

bool Renderer::settle() {
  Impl& d = *impl_;
  bool changed = d.textures.decoding();
  d.textures.waitAll();
  while (d.makeShownPicture()) changed = true;
  return changed;
}

void Renderer::beginFrame(int width, int height) {
  Impl& d = *impl_;
  d.width = std::max(width, 1);
  d.height = std::max(height, 1);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &d.target);
  glViewport(0, 0, d.width, d.height);
  d.ui.begin(d.width, d.height);
  if (tracingFrames()) d.frameBegun = std::chrono::steady_clock::now();
  d.clips.clear();
  d.opacity = 1.0f;
  d.sceneDraw = Impl::SceneDraw::None;
  d.covered = false;
  d.occluders.clear();
  d.sceneDim = 1.0f;
}

void Renderer::drawScene(const engine::World& world) {
  Impl& d = *impl_;
  const std::optional<View> camera = cameraView(world, d.width, d.height);
  if (!camera) {
    d.sceneView =
        makeView({}, glm::mat3(1.0f), false, 60.0f, 5.0f, 0.3f, 1000.0f, d.width, d.height);
    d.sceneDraw = Impl::SceneDraw::Backdrop;
    return;
  }
  const View& view = *camera;

  Lights lights;
  forShown(world, [&](const engine::Object& o) {
    if (!o.light) return;
    const glm::vec3 color = o.light->color * o.light->intensity;
    if (o.light->kind == engine::Light::Kind::Directional) {
      // The light travels along its object's forward axis.
      lights.add(glm::vec4(-engine::ownForward(o), 0.0f), color);
    } else {
      lights.add(glm::vec4(engine::worldPosition(o), 1.0f), color);
    }
  });
  if (lights.count == 0) {
    // A scene without a light of its own is lit from over the viewer's left shoulder, so its
    // models still read as round.
    lights.add(
        glm::vec4(glm::normalize(-view.forward * 0.75f + view.up * 0.45f - view.right * 0.5f),
                  0.0f),
        glm::vec3(1.0f, 0.97f, 0.92f));
  }

  const Frustum frustum(view.viewProjection);
  d.items.clear();
  forShown(world, [&](const engine::Object& o) {
    if (!o.model) return;
    const ModelParts* parts = d.scene.prepared(o.model->mesh, o.model->material);
    if (!parts || parts->preparedIn != d.preparation) {
      // Shown before its turn in the queue: made now. Not queued at all: a fault of the
      // preparation, said once.
      // Prepared, and since drawn into a still: only its textures are looked up again.
      const std::string key = modelKey(o.model->mesh, o.model->material);
      if (!d.waitingModels.erase(key) && !d.preparedModels.count(key)) {
        d.warnOnce("model " + o.model->mesh + "/" + o.model->material + " of " + o.path() +
                   " was not prepared with the scene");
      }
      d.preparedModels.insert(key);
      parts = &d.scene.prepare(o.model->mesh, o.model->material, d.preparation,
                               pixelsOf(worldMatrix(o), view), false);
      d.scene.buildProgram(*parts, lights.count);
      // Shown by a press within the scene: drawn whole at once, its maps waited for.
      if (!d.scene.ready(*parts)) d.scene.finish(*parts);
    }
    // The scene's own first models draw stand-ins for maps still on their way until they come.
    DrawItem item;
    item.parts = parts;
    item.model = worldMatrix(o);
    const glm::mat3 m3(item.model);
    item.normal = glm::transpose(glm::inverse(m3));
    item.center = glm::vec3(item.model[3]);
    item.scale = glm::length(m3[0]);
    const float largest = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
    item.radius = parts->bound * largest;
    if (!frustum.sees(item.center, item.radius)) return;
    item.depth = glm::dot(item.center - view.position, view.forward);
    const float body = kBodyRadius * largest;
    item.pixels = view.orthographic ? body * view.pixelsPerUnit
                                    : body * view.pixelsPerUnit / std::max(item.depth, 1e-3f);
    // Grown on the screen (a zoom, a closer view): wider maps are asked for.
    d.scene.widen(*parts, item.pixels);
    d.items.push_back(item);
  });
  d.sceneView = view;
  d.sceneLights = lights;
  d.sceneTime = static_cast<float>(world.time());
  d.sceneDraw = Impl::SceneDraw::Models;
}

void Renderer::panel(RectF r, float radius, Color fill, Color border, float borderWidth,
                     float shadow) {
  Impl& d = *impl_;
  shadow = std::max(shadow, 0.0f);
  radius = std::max(radius, 0.0f);
  borderWidth = std::max(borderWidth, 0.0f);
  // A veil of near black over the whole screen (behind a reading panel or a modal card) only
  // darkens what lies under it: that is drawn darker, and no pixel pays for the veil itself.
  const float veil = std::clamp(fill.a * d.opacity, 0.0f, 1.0f);
  if (radius == 0.0f && shadow == 0.0f && (borderWidth == 0.0f || border.a <= 0.0f) &&
      fill.r <= 0.03f && fill.g <= 0.03f && fill.b <= 0.03f &&
      d.coversScreen(r.x, r.y, r.x + r.w, r.y + r.h) && d.clipCoversScreen()) {
    d.ui.dimDrawn(1.0f - veil);
    d.sceneDim *= 1.0f - veil;
    return;
  }
  UiQuad q{};
  bytes(fill, d.opacity, q.color);
  bytes(border, d.opacity, q.color2);
  const float grow = shadow * 1.6f + 1.0f;
  const float x0 = r.x - grow, x1 = r.x + r.w + grow;
  const float y0 = r.y - grow - shadow * 0.35f, y1 = r.y + r.h + grow;
  q.cx = r.x + r.w * 0.5f;
  q.cy = r.y + r.h * 0.5f;
  q.u0 = q.u1 = shadow;
  q.params[0] = r.w * 0.5f;
  q.params[1] = r.h * 0.5f;
  q.params[2] = radius;
  q.params[3] = borderWidth;
  q.mode = 0.0f;
  // Deep inside, past the rounded corners, the border and the shadow's fall, a panel is one
  // colour: its fill over the full shadow. That middle takes the plain fill, and only the
  // band round it works the distance field out.
  const float inset = std::min(radius, std::min(r.w, r.h) * 0.5f) +
                      std::max(borderWidth + 1.0f, shadow * 0.95f + 1.0f) + 1.0f;
  const float ix0 = r.x + inset, ix1 = r.x + r.w - inset;
  const float iy0 = r.y + inset, iy1 = r.y + r.h - inset;
  const Scissor clip = d.clip();
  // A middle too small to save much keeps the panel one quad, and the batch whole.
  if (ix1 - ix0 < 48.0f || iy1 - iy0 < 48.0f || (ix1 - ix0) * (iy1 - iy0) < 128.0f * 128.0f) {
    q.x0 = x0;
    q.x1 = x1;
    q.y0 = y0;
    q.y1 = y1;
    d.ui.add(q, UiProgram::Panel, 0, clip);
    return;
  }
  const auto band = [&](float bx0, float by0, float bx1, float by1) {
    q.x0 = bx0;
    q.x1 = bx1;
    q.y0 = by0;
    q.y1 = by1;
    d.ui.add(q, UiProgram::Panel, 0, clip);
  };
  band(x0, iy1, x1, y1);    // top
  band(x0, y0, x1, iy0);    // bottom
  band(x0, iy0, ix0, iy1);  // left
  band(ix1, iy0, x1, iy1);  // right
  // The fill (straight colour, as the vertex colours are) over the shadow's half-dark.
  UiQuad m{};
  const float a = static_cast<float>(q.color[3]) / 255.0f;
  const float under = shadow > 0.0f ? 0.5f * a * (1.0f - a) : 0.0f;
  const float alpha = a + under;
  for (int c = 0; c < 3; ++c) {
    const float premultiplied = static_cast<float>(q.color[c]) / 255.0f * a;
    m.color[c] = byte(alpha > 0.0f ? premultiplied / alpha : 0.0f);
  }
  m.color[3] = byte(alpha);
  m.x0 = ix0;
  m.x1 = ix1;
  m.y0 = iy0;
  m.y1 = iy1;
  d.ui.add(m, UiProgram::Flat, 0, clip);
  // A reading panel lets a twentieth of what lies under it through, dimmed again: not worth
  // shading the bodies there.
  if (m.color[3] >= 242) d.occlude(ix0, iy0, ix1, iy1);
}

bool Renderer::hasIcon(std::string_view name) const {
  return impl_->icons.find(name) != nullptr;
}

void Renderer::icon(std::string_view name, RectF r, Color color) {
  Impl& d = *impl_;
  const IconAtlas::Entry* e = d.icons.find(name);
  if (!e) {
    if (!d.missingIcons.count(name)) {
      d.missingIcons.emplace(name);
      d.warnOnce("no icon \"" + std::string(name) + "\"");
    }
    return;
  }
  const float side = std::min(r.w, r.h);
  UiQuad q{};
  q.x0 = r.x + (r.w - side) * 0.5f;
  q.y0 = r.y + (r.h - side) * 0.5f;
  q.x1 = q.x0 + side;
  q.y1 = q.y0 + side;
  q.cx = (q.x0 + q.x1) * 0.5f;
  q.cy = (q.y0 + q.y1) * 0.5f;
  q.u0 = static_cast<float>(e->x);
  q.v0 = static_cast<float>(e->y);
  q.u1 = static_cast<float>(e->x + d.icons.cell);
  q.v1 = static_cast<float>(e->y + d.icons.cell);
  bytes(color, d.opacity, q.color);
  q.params[0] = 2.0f * d.icons.spread * side / static_cast<float>(d.icons.cell);
  q.mode = 1.0f;
  d.ui.add(q, UiProgram::Sdf, 0, d.clip());
}

bool Renderer::hasPicture(std::string_view name) const {
  const Impl& d = *impl_;
  if (d.pictures.count(name) || d.stills.find(name)) return true;
  if (const auto it = d.pictureFiles.find(name); it != d.pictureFiles.end()) return it->second;
  const bool file = !findImage(d.options.assets / "pictures", std::string(name)).empty();
  d.pictureFiles.emplace(name, file);
  return file;
}

std::string Renderer::pictureCaption(std::string_view name) const {
  const Still* s = impl_->stills.find(name);
  return s ? s->caption : std::string();
}

float Renderer::pictureAspect(std::string_view name) const {
  const Impl& d = *impl_;
  if (const auto it = d.pictures.find(name); it != d.pictures.end() && it->second.height > 0) {
    return static_cast<float>(it->second.width) / static_cast<float>(it->second.height);
  }
  if (const Still* s = d.stills.find(name)) {
    return static_cast<float>(s->width) / static_cast<float>(s->height);
  }
  return 0.0f;
}

void Renderer::picture(std::string_view name, RectF r, Color tint, bool cover, bool round) {
  Impl& d = *impl_;
  const Impl::PictureEntry* p = d.picture(name);
  if (!p) {
    // Something stands where the picture was meant to be.
    panel(r, round ? std::min(r.w, r.h) * 0.5f : 8.0f, hex(0x141B3A, 0.9f * tint.a),
          hex(0xFFFFFF, 0.12f * tint.a), 1.0f, 0.0f);
    return;
  }
  RectF box = r;
  if (round) {
    const float side = std::min(r.w, r.h);
    box = {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side, side};
    cover = true;
  }
  const float aspect = static_cast<float>(p->width) / static_cast<float>(std::max(p->height, 1));
  const float boxAspect = box.w / std::max(box.h, 1e-3f);
  // Shown wider than drawn (a still first drawn at the width of a tile): drawn again wider
  // before the next frame.
  const float shownWidth =
      cover ? std::max(box.w, box.h * aspect) : std::min(box.w, box.h * aspect);
  if (p->width < p->fullWidth && shownWidth > static_cast<float>(p->width) * 1.1f) {
    const int wide = std::min(p->fullWidth, (static_cast<int>(shownWidth) + 127) / 128 * 128);
    int& asked = d.widerStills[std::string(name)];
    asked = std::max(asked, wide);
  }
  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  if (cover) {
    // Crop the picture to the box's shape, about its centre.
    if (aspect > boxAspect) {
      const float keep = boxAspect / aspect;
      u0 = 0.5f - keep * 0.5f;
      u1 = 0.5f + keep * 0.5f;
    } else {
      const float keep = aspect / boxAspect;
      v0 = 0.5f - keep * 0.5f;
      v1 = 0.5f + keep * 0.5f;
    }
  } else if (aspect > boxAspect) {
    const float h = box.w / aspect;
    box = {box.x, box.y + (box.h - h) * 0.5f, box.w, h};
  } else {
    const float w = box.h * aspect;
    box = {box.x + (box.w - w) * 0.5f, box.y, w, box.h};
  }
  if (p->premultiplied) {
    // The renderer's own stills lie bottom row first.
    v0 = 1.0f - v0;
    v1 = 1.0f - v1;
  }
  UiQuad q{};
  q.x0 = box.x;
  q.y0 = box.y;
  q.x1 = box.x + box.w;
  q.y1 = box.y + box.h;
  q.cx = box.x + box.w * 0.5f;
  q.cy = box.y + box.h * 0.5f;
  q.u0 = u0;
  q.u1 = u1;
  q.v0 = v0;
  q.v1 = v1;
  bytes(tint, d.opacity, q.color);
  q.params[0] = box.w * 0.5f;
  q.params[1] = box.h * 0.5f;
  q.params[2] = round ? box.w * 0.5f : 0.0f;
  q.params[3] = p->premultiplied ? 1.0f : 0.0f;
  // A small picture shares the panels' batches; a large one, where pixels count, its own.
  const bool large = box.w * box.h > 256.0f * 256.0f;
  const Scissor clip = d.clip();
  // Within half a pixel: a letterboxed picture of the screen's own shape fills it.
  if (p->opaque && !round && q.color[3] == 255 &&
      d.coversScreen(box.x, box.y, box.x + box.w, box.y + box.h) && d.clipCoversScreen()) {
    d.covered = true;
    d.ui.dropAll();  // nothing drawn so far shows
  }
  q.mode = large ? 0.0f : 1.0f;
  d.ui.add(q, large ? UiProgram::Picture : UiProgram::Panel, p->texture, clip);
  if (p->opaque && !round && q.color[3] == 255) d.occlude(q.x0, q.y0, q.x1, q.y1);
}

void Renderer::text(const text::Block& block, float x, float top, Color color, Color outline,
                    float outlineWidth) {
  Impl& d = *impl_;
  text::Atlas& atlas = *d.atlas;
  const float rows = static_cast<float>(d.iconRows);
  const float glyphPx = atlas.glyphPx();
  const float spread = atlas.spread();
  UiQuad q{};
  bytes(color, d.opacity, q.color);
  // No outline is a clear one: the shader composes it whatever its width.
  bytes(outlineWidth > 0.0f ? outline : Color{0.0f, 0.0f, 0.0f, 0.0f}, d.opacity, q.color2);
  q.mode = 1.0f;
  const Scissor clip = d.clip();
  for (const text::Glyph& g : block.glyphs) {
    const text::Atlas::Entry& e = atlas.glyph(g.face, g.cp);
    if (e.empty || e.w <= 0 || e.h <= 0) continue;
    const float s = g.size / glyphPx;
    q.x0 = x + g.x + e.left * s;
    q.x1 = q.x0 + e.width * s;
    q.y1 = top - (g.y + e.top * s);
    q.y0 = q.y1 - e.height * s;
    q.cx = q.x0;
    q.cy = q.y0;
    q.u0 = static_cast<float>(e.x);
    q.v0 = static_cast<float>(e.y) + rows;
    q.u1 = static_cast<float>(e.x + e.w);
    q.v1 = static_cast<float>(e.y + e.h) + rows;
    q.params[0] = 2.0f * spread * s;
    // The outline cannot reach past what the field holds.
    q.params[1] = std::clamp(outlineWidth, 0.0f, spread * s * 0.9f);
    d.ui.add(q, UiProgram::Sdf, 0, clip);
  }
}

void Renderer::pushClip(RectF r) {
  Impl& d = *impl_;
  Scissor s;
  s.on = true;
  s.x = static_cast<int>(std::floor(r.x));
  s.y = static_cast<int>(std::floor(r.y));
  s.w = std::max(static_cast<int>(std::ceil(r.x + r.w)) - s.x, 0);
  s.h = std::max(static_cast<int>(std::ceil(r.y + r.h)) - s.y, 0);
  if (!d.clips.empty()) {
    const Scissor& o = d.clips.back();
    const int x0 = std::max(s.x, o.x), y0 = std::max(s.y, o.y);
    const int x1 = std::min(s.x + s.w, o.x + o.w), y1 = std::min(s.y + s.h, o.y + o.h);
    s = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0), true};
  }
  d.clips.push_back(s);
}

void Renderer::popClip() {
  if (!impl_->clips.empty()) impl_->clips.pop_back();
}

void Renderer::setOpacity(float alpha) {
  impl_->opacity = std::clamp(alpha, 0.0f, 1.0f);
}

void Renderer::endFrame() {
  Impl& d = *impl_;
  // Cleared here rather than when the frame began: a still drawn meanwhile (a picture shown
  // before its turn) may have used the window's framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(d.target));
  glViewport(0, 0, d.width, d.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(d.sceneDim * 7.0f / 255.0f, d.sceneDim * 11.0f / 255.0f, d.sceneDim * 26.0f / 255.0f,
               1.0f);
  d.sceneView.dim = d.sceneDim;
  // The largest occluder, if it covers a good part of the screen, is a hole in the backdrop:
  // what lies under it shows through a twentieth at most, and the clear colour does for that.
  d.sceneView.hole = glm::ivec4(0);
  const Scissor* largest = nullptr;
  for (const Scissor& o : d.occluders) {
    if (!largest || o.w * o.h > largest->w * largest->h) largest = &o;
  }
  if (largest && largest->w * largest->h * 8 >= d.width * d.height) {
    d.sceneView.hole = glm::ivec4(largest->x, largest->y, largest->w, largest->h);
  }
  // The backdrop covers every pixel of a scene drawn, but for a hole: only the depth needs
  // clearing then.
  const bool backdrop = !d.covered && d.sceneDraw != Impl::SceneDraw::None;
  const bool whole = backdrop && d.sceneView.hole.z == 0;
  glClear(whole ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (backdrop && d.sceneDraw == Impl::SceneDraw::Models && !d.occluders.empty()) {
    // Under the occluders the depth is the nearest there is: the bodies fail the depth test
    // there before they are shaded. The backdrop, drawn without it, still lies under them.
    clearDepthUnder(d.occluders);
  }
  if (!d.covered && d.sceneDraw == Impl::SceneDraw::Backdrop) d.scene.drawBackdrop(d.sceneView);
  if (!d.covered && d.sceneDraw == Impl::SceneDraw::Models) {
    d.scene.draw(d.sceneView, d.sceneLights, d.items, d.sceneTime, true);
  }
  if (tracingFrames()) {
    glFinish();
    d.sceneMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - d.frameBegun)
            .count();
  }
  d.sceneDraw = Impl::SceneDraw::None;
  if (d.atlas->dirty()) {
    d.ui.texturesChanged();
    // A grown atlas needs a larger texture; otherwise only what changed goes up.
    if (d.atlas->size() != d.glyphSize) {
      d.makeShapesTexture();
    } else {
      d.uploadGlyphs(d.atlas->dirtyRegion());
    }
  }
  d.ui.flush(d.shapesTexture.id(), d.shapesWidth, d.shapesHeight, static_cast<GLuint>(d.target));
}

std::vector<std::uint8_t> Renderer::readPixels(int& width, int& height) const {
  const Impl& d = *impl_;
  width = d.width;
  height = d.height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(d.target));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads from the bottom row up.
  std::vector<std::uint8_t> flipped(pixels.size());
  for (int y = 0; y < height; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                row,
                flipped.begin() +
                    static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
  }
  return flipped;
}

Stats Renderer::stats() const {
  const GlCounts& c = glCounts();
  Stats s;
  s.glObjects = c.objects;
  s.textureUploads = c.textureUploads;
  s.bufferUploads = c.bufferUploads;
  s.programs = c.programs;
  s.interfaceDrawCalls = impl_->ui.drawCalls();
  s.interfaceFromLayer = impl_->ui.fromLayer();
  s.textureBytes = impl_->textures.bytes();
  s.sceneMs = impl_->sceneMs;
  return s;
}

}  // namespace render
