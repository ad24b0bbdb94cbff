#pragma once

// The renderer: draws what a loaded scene holds (its models, lights and main camera over a
// deep-space backdrop) and the interface primitives the interface pass asks for. It knows the
// engine and OpenGL, never a window system: the desktop, web and Android hosts make the context
// and hand it over. Shaders are written to the subset OpenGL 3.3 core, OpenGL ES 3.0 and
// WebGL 2 share; only their version line differs.

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.hpp"

namespace engine {
class World;
struct SceneDesc;
}  // namespace engine

namespace render {

// Whether a GL_RENDERER string names a software rasteriser (llvmpipe, softpipe, SwiftShader,
// swrast), which pays for every sample and every pixel a shader touches.
bool isSoftwareRenderer(std::string_view renderer);

// Straight (not premultiplied) sRGB colour with alpha, as designers write it.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};
Color hex(std::uint32_t rgb, float alpha = 1.0f);  // hex(0x4FD1FF)

// Screen pixels from the bottom-left corner of the drawable, as the engine's screen points.
struct RectF {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

struct Options {
  std::filesystem::path assets;   // the build's asset folder: maps, pictures, fonts
  std::filesystem::path content;  // the content folder: materials.json, pictures.json
  int samples = 4;                // multisampling wanted, where the driver offers it
  bool gles = false;              // the context is OpenGL ES 3.0 / WebGL 2
  bool threads = true;            // maps decoded on a worker thread where threads exist
  // Where decoded maps and drawn stills are kept between runs; none when empty.
  std::filesystem::path cache;
  // The printable letters of the glyph atlas made by preload, rather than between frames.
  bool earlyGlyphs = false;
  // The maps come after the first frame (a page streams them): a map not found is drawn as a
  // stand-in without a word until filesArrived says the last has come. Small copies of the
  // first screen's maps, in the assets' maps-small folder, stand in for theirs meanwhile.
  bool mapsToCome = false;
  // Where the renderer's warnings go (a missing map or picture, a faulty table record), one
  // line each, each said once; standard error when empty.
  std::function<void(std::string_view)> warn;
};

// What the renderer has made and uploaded since it started, and what its last frame took:
// a prepared scene draws its frames without making any GL object or uploading any texture.
struct Stats {
  std::uint64_t glObjects = 0;       // textures, buffers, vertex arrays, framebuffers, programs
  std::uint64_t textureUploads = 0;  // whole images given to a texture
  std::uint64_t bufferUploads = 0;
  std::uint64_t programs = 0;         // shader programs built
  int interfaceDrawCalls = 0;         // of the last frame
  bool interfaceFromLayer = false;    // the last frame's interface was laid from its layer
  std::size_t textureBytes = 0;       // held by the texture cache
  std::uint64_t modelsRefreshed = 0;  // models that took maps arrived after they were drawn
  double sceneMs = 0.0;               // of the last frame, with ORRERY_TRACE_FRAMES
  float sceneScale = 1.0f;            // of the drawable's resolution, the scene's
};

// The models are one unit across (a sphere's radius is 0.5), as the content's collision shapes
// and name anchors assume; longitude 0 of a body's map faces a camera looking along +z at it.
class Renderer {
 public:
  explicit Renderer(Options options);
  ~Renderer();

  // What needs no context (the tables, the icons, the glyph atlas, the disk cache's pruning),
  // on any one thread before init, so that a host may make it while its window opens; init
  // does it when it was not done.
  void preload(const text::FontSet& fonts);
  // The multisampling the context was made with, when it was known only after the renderer.
  void setSamples(int samples);
  // Needs a current context whose functions are loaded. False with `error` in one line when
  // the context is too old or a shader does not build.
  bool init(const text::FontSet& fonts, std::string& error);

  // Makes the meshes, textures and pictures of every model and picture in the scene, hidden
  // ones too, so that no first drawn frame waits for an upload. Called after each scene load.
  void prepare(const engine::World& world);
  // What the next frame shows of a scene just loaded, made now: its shown models (their maps
  // at the width they take on the screen, decoded on two threads) and its shown pictures. The
  // rest (hidden models and pictures, which a press may show) is queued for prepareMore.
  void prepareShown(const engine::World& world);
  // Makes queued things for about `budgetMs` milliseconds (a thing begun is finished), and
  // uploads maps the worker has decoded; false once nothing is left, expected programs too. A
  // queued model or picture shown before its turn is made when first drawn.
  bool prepareMore(double budgetMs);
  // The programs a scene not loaded yet draws its models with, built and drawn once between
  // frames by prepareMore after everything of the scene shown, so that loading it later
  // compiles none.
  void expect(const engine::SceneDesc& scene);
  // Waits for what the frames shown draw as stand-ins (maps on their way, pictures not yet
  // made) and makes it: true when a frame drawn now would differ. For a screenshot, which shows
  // the scene as prepared.
  bool settle();
  // Files have arrived in the assets' maps folder (`last`: no more will): the maps the scene
  // draws as stand-ins, or as small copies, are decoded from them by the worker and replace
  // them between frames, with no frame waiting.
  void filesArrived(bool last);

  // A frame into the default framebuffer of `width` x `height` pixels.
  void beginFrame(int width, int height);
  // Of the drawable's resolution, what the scene is drawn at from the next frame on (0.25 to
  // 1): a smaller picture laid under the interface, which keeps the full resolution; without
  // `multisampled`, that picture is drawn without the screen's multisampling.
  void setSceneScale(float scale, bool multisampled = true);
  // The backdrop, then every shown model through the main camera, lit by the scene's lights.
  void drawScene(const engine::World& world);

  // Interface primitives, drawn in call order over the scene, clipped to the innermost clip.
  void panel(RectF r, float radius, Color fill, Color border, float borderWidth, float shadow);
  // A drawn icon by name: "close", "back", "home", "cube", "frame", "music-on", "music-off",
  // "star", "share", "explore", "settings", "topics", "one-by-one", "open", "chevron", and the
  // topic icons "solar-system", "planets", "moons", "small-bodies", "regions", "sun".
  void icon(std::string_view name, RectF r, Color color);
  bool hasIcon(std::string_view name) const;
  // A picture by name (a texture of the assets, or a still rendered from the content's models):
  // `cover` fills the rectangle cropping the picture, otherwise it is letterboxed; `round`
  // draws it in a circle.
  void picture(std::string_view name, RectF r, Color tint, bool cover, bool round = false);
  // As picture, for a picture a press may bring at any time and that need not be made with the
  // scene (a body's card): made between frames once asked for; false, drawing nothing, until
  // then.
  bool pictureWhenReady(std::string_view name, RectF r, Color tint, bool cover, bool round);
  bool hasPicture(std::string_view name) const;
  // The caption content/pictures.json gives a picture ("" for none), and its width over its
  // height (0 for a picture the renderer does not know).
  std::string pictureCaption(std::string_view name) const;
  float pictureAspect(std::string_view name) const;
  // A laid-out block whose top-left corner is at (x, top); glyph y grows downward from there.
  void text(const text::Block& block, float x, float top, Color color, Color outline,
            float outlineWidth);
  void pushClip(RectF r);
  void popClip();
  // Multiplies the alpha of later primitives (panel fades).
  void setOpacity(float alpha);

  void endFrame();

  // The frame just drawn, RGBA, top row first, no wider or taller than the drawable is now
  // (a window read as it shrinks holds less than the frame's size).
  std::vector<std::uint8_t> readPixels(int& width, int& height, int mostWidth = INT_MAX,
                                       int mostHeight = INT_MAX) const;

  Stats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
