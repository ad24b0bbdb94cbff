#include "render/renderer.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "render/disk_cache.hpp"
#include "render/frame_composer.hpp"
#include "render/gl.hpp"
#include "render/gl_objects.hpp"
#include "render/icons.hpp"
#include "render/picture_store.hpp"
#include "render/picture_table.hpp"
#include "render/preparation_queue.hpp"
#include "render/scene_extract.hpp"
#include "render/scene_renderer.hpp"
#include "render/shaders.hpp"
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

// The disk cache's folder is pruned to this when the renderer starts.
constexpr std::uintmax_t kDiskCacheBudget = 192u << 20;
// Changed when stills are drawn otherwise than before, so that none drawn before is read.
constexpr std::uint64_t kStillsVersion = 4;

}  // namespace

// The renderer's parts: the picture store, the queue of preparations and the frame composer,
// over the tables, caches and GL passes they share. It walks no world itself: what a scene
// draws comes to the parts as an extract.
struct Renderer::Impl {
  Options options;
  Warn warn;
  GlCounts counts;
  MaterialTable materials;
  PictureTable stills;
  DiskCache diskCache;
  Decoder decoder;
  TextureCache textures;
  SceneRenderer scene;
  UiBatch ui;
  std::unique_ptr<text::Atlas> atlas;
  IconAtlas icons;
  std::set<std::string, std::less<>> warned;
  PictureStore store;
  PreparationQueue queue;
  FrameComposer composer;
  SceneExtract extract;   // its storage kept from one frame to the next
  bool software = false;  // the context draws on the processor (llvmpipe and the like)
  bool preloaded = false;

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
        scene(materials, textures, [this](std::string_view l) { warnOnce(l); }),
        store(
            {options.assets / "pictures", options.assets / "maps", &stills, &materials, &diskCache},
            textures, scene, decoder, [this](std::string_view l) { warnOnce(l); }),
        queue({scene, textures, store, stills, icons,
               [this] { composer.warmInterface(textures, true); },
               [this](std::string_view l) { warnOnce(l); }}),
        composer(scene, ui, queue, icons, [this](std::string_view l) { warnOnce(l); }) {
    store.setSamples(options.samples);
    textures.setSmallCopies(options.assets / "maps-small");
    textures.setAwaiting(options.mapsToCome);
  }

  void warnOnce(std::string_view line) {
    if (warned.count(line)) return;
    warned.emplace(line);
    warn(line);
  }
  // The window's framebuffer and size, as the frame knows them, for what draws between frames.
  void shareTarget() {
    queue.setTarget(composer.target());
    store.setTarget(StillTarget{composer.target(), composer.width(), composer.height()});
  }
};

Renderer::Renderer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}
Renderer::~Renderer() = default;

void Renderer::setSamples(int samples) {
  impl_->options.samples = samples;
  impl_->store.setSamples(samples);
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
    d.store.setStamp(h);
  }
  std::string tableError;
  if (!d.materials.load(d.options.content / "materials.json", tableError)) d.warn(tableError);
  if (!d.stills.load(d.options.content / "pictures.json", tableError)) d.warn(tableError);
  d.icons = makeIconAtlas();
  // The glyphs a frame draws are made as it asks for them. The letters of most labels are made
  // here when there is time to spare before the context (a thread while the window opens),
  // otherwise between frames, with what the scene shows later.
  d.atlas = std::make_unique<text::Atlas>(fonts);
  d.queue.setAtlas(d.atlas.get());
  if (d.options.earlyGlyphs) d.queue.makeGlyphsNow();
}

bool Renderer::init(const text::FontSet& fonts, std::string& error) {
  Impl& d = *impl_;
  const CountInto counting(d.counts);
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
  d.composer.setSize(viewport[2], viewport[3]);
  d.composer.readTarget();
  d.shareTarget();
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
    if (!d.composer.init(d.options.gles, d.options.samples, error)) return false;
  }
  // A software rasteriser pays for every pixel of every panel, letter and shadow each frame: an
  // interface that stays the same is drawn once and laid over the frames from a texture.
  // ORRERY_UI_LAYER=0 turns that off, =1 on wherever the renderer runs.
  const char* layer = std::getenv("ORRERY_UI_LAYER");
  d.ui.useLayer(layer && *layer ? std::strcmp(layer, "0") != 0 : d.software);
  d.composer.makeShapes(*d.atlas);
  {
    // What every scene's first frame draws, drawn once now into one pixel: the backdrop and
    // the interface's programs, with the textures they read. Pictures, which a scene's first
    // frame draws as stand-ins, are drawn so between frames.
    TraceSection w("warm programs");
    d.scene.warmBackdrop();
    glViewport(0, 0, d.composer.width(), d.composer.height());
    d.composer.warmInterface(d.textures, false);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void Renderer::expect(const engine::SceneDesc& desc) {
  impl_->queue.expect(desc);
}

void Renderer::prepare(const engine::World& world) {
  Impl& d = *impl_;
  const CountInto counting(d.counts);
  extractScene(world, ExtractWhat::Pictures, d.extract);
  d.queue.begin(d.extract, true);
  while (d.queue.run(1e9)) {
    // Only decodes of maps are left, which the worker finishes.
    d.textures.waitAll();
  }
}

void Renderer::prepareShown(const engine::World& world) {
  Impl& d = *impl_;
  const CountInto counting(d.counts);
  extractScene(world, ExtractWhat::Pictures, d.extract);
  d.queue.begin(d.extract, false);
}

bool Renderer::prepareMore(double budgetMs) {
  const CountInto counting(impl_->counts);
  return impl_->queue.run(budgetMs);
}

bool Renderer::settle() {
  const CountInto counting(impl_->counts);
  return impl_->queue.settle();
}

void Renderer::filesArrived(bool last) {
  Impl& d = *impl_;
  const CountInto counting(d.counts);
  const auto maps = d.textures.filesArrived(last);
  if (!maps.empty()) d.queue.mapsArrived(maps);
}

void Renderer::beginFrame(int width, int height) {
  Impl& d = *impl_;
  const CountInto counting(d.counts);
  d.composer.begin(width, height);
  d.shareTarget();
}

void Renderer::setSceneScale(float scale, bool multisampled) {
  impl_->composer.setSceneScale(scale, multisampled);
}

void Renderer::drawScene(const engine::World& world) {
  Impl& d = *impl_;
  const CountInto counting(d.counts);
  extractScene(world, ExtractWhat::Draw, d.extract);
  d.composer.scene(d.extract);
}

void Renderer::panel(RectF r, float radius, Color fill, Color border, float borderWidth,
                     float shadow) {
  impl_->composer.panel(r, radius, fill, border, borderWidth, shadow);
}

bool Renderer::hasIcon(std::string_view name) const {
  return impl_->icons.find(name) != nullptr;
}

void Renderer::icon(std::string_view name, RectF r, Color color) {
  impl_->composer.icon(name, r, color);
}

bool Renderer::hasPicture(std::string_view name) const {
  return impl_->store.has(name);
}

std::string Renderer::pictureCaption(std::string_view name) const {
  const Still* s = impl_->stills.find(name);
  return s ? s->caption : std::string();
}

float Renderer::pictureAspect(std::string_view name) const {
  return impl_->store.aspect(name);
}

void Renderer::picture(std::string_view name, RectF r, Color tint, bool cover, bool round) {
  const CountInto counting(impl_->counts);
  impl_->composer.picture(name, r, tint, cover, round);
}

bool Renderer::pictureWhenReady(std::string_view name, RectF r, Color tint, bool cover,
                                bool round) {
  const CountInto counting(impl_->counts);
  return impl_->composer.pictureWhenReady(name, r, tint, cover, round);
}

void Renderer::text(const text::Block& block, float x, float top, Color color, Color outline,
                    float outlineWidth) {
  impl_->composer.text(block, x, top, color, outline, outlineWidth);
}

void Renderer::pushClip(RectF r) {
  impl_->composer.pushClip(r);
}

void Renderer::popClip() {
  impl_->composer.popClip();
}

void Renderer::setOpacity(float alpha) {
  impl_->composer.setOpacity(alpha);
}

void Renderer::endFrame() {
  const CountInto counting(impl_->counts);
  impl_->composer.end();
}

std::vector<std::uint8_t> Renderer::readPixels(int& width, int& height, int mostWidth,
                                               int mostHeight) const {
  const Impl& d = *impl_;
  width = std::max(0, std::min(d.composer.width(), mostWidth));
  height = std::max(0, std::min(d.composer.height(), mostHeight));
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_FRAMEBUFFER, d.composer.target());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads from the bottom row up: turned over in place, rather than into a second buffer
  // of the screen's size.
  for (int y = 0, z = height - 1; y < z; ++y, --z) {
    std::swap_ranges(
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(z)));
  }
  return pixels;
}

Stats Renderer::stats() const {
  const GlCounts& c = impl_->counts;
  Stats s;
  s.glObjects = c.objects;
  s.textureUploads = c.textureUploads;
  s.bufferUploads = c.bufferUploads;
  s.programs = c.programs;
  s.interfaceDrawCalls = impl_->ui.drawCalls();
  s.interfaceFromLayer = impl_->ui.fromLayer();
  s.textureBytes = impl_->textures.bytes();
  s.modelsRefreshed = impl_->queue.modelsRefreshed();
  s.sceneMs = impl_->composer.sceneMs();
  s.sceneScale = impl_->composer.sceneScale();
  return s;
}

}  // namespace render
