#pragma once

// The frame: the interface primitives gathered in call order over the scene, and the scene
// itself, drawn at the end of the frame from an extract of what it shows (not at all where the
// interface covers the whole screen with something opaque).

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "render/gl_objects.hpp"
#include "render/icons.hpp"
#include "render/preparation_queue.hpp"
#include "render/renderer.hpp"
#include "render/scene_extract.hpp"
#include "render/scene_renderer.hpp"
#include "render/scene_target.hpp"
#include "render/scene_view.hpp"
#include "render/ui_batch.hpp"
#include "text/text.hpp"

namespace render {

class FrameComposer {
 public:
  FrameComposer(SceneRenderer& scene, UiBatch& ui, PreparationQueue& queue, const IconAtlas& icons,
                std::function<void(std::string_view)> warn);

  // The icons and the glyphs in one texture, the icons' rows first, so that panels, icons and
  // texts draw with one program and one texture read.
  void makeShapes(text::Atlas& atlas);
  // Draws the interface's programs once into one pixel: those of pictures, or the others.
  void warmInterface(TextureCache& textures, bool pictures);

  // The target of a scene drawn at less than the full resolution, multisampled as the screen
  // is; false with `error` in one line.
  bool init(bool gles, int samples, std::string& error) {
    return sceneTarget_.init(gles, samples, error);
  }
  // Of the drawable's resolution, what the scene is drawn at (the interface is drawn at the
  // full one), from the next frame on, multisampled as the screen is or not.
  void setSceneScale(float scale, bool multisampled = true);
  float sceneScale() const { return sceneScale_; }

  // The size of the window until the first frame says.
  void setSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  GLuint target() const { return static_cast<GLuint>(target_); }
  void readTarget();

  void begin(int width, int height);
  void scene(const SceneExtract& extract);
  void end();
  double sceneMs() const { return sceneMs_; }

  // The interface primitives (interface_primitives.cpp).
  void panel(RectF r, float radius, Color fill, Color border, float borderWidth, float shadow);
  void icon(std::string_view name, RectF r, Color color);
  void picture(std::string_view name, RectF r, Color tint, bool cover, bool round);
  // As picture, for a picture made when first asked for: false (and nothing drawn) until then.
  bool pictureWhenReady(std::string_view name, RectF r, Color tint, bool cover, bool round);
  void text(const text::Block& block, float x, float top, Color color, Color outline,
            float outlineWidth);
  void pushClip(RectF r);
  void popClip();
  void setOpacity(float alpha);

 private:
  void drawPicture(const PictureStore::Entry& p, std::string_view name, RectF r, Color tint,
                   bool cover, bool round);
  void uploadGlyphs(const text::Atlas::Region& r);
  Scissor clip() const { return clips_.empty() ? Scissor{} : clips_.back(); }
  // Whether a rectangle, within half a pixel, covers the whole screen.
  bool coversScreen(float x0, float y0, float x1, float y1) const;
  // Whether what the clip lets through is the whole screen.
  bool clipCoversScreen() const;
  // Keeps the whole pixels of a rectangle (within the clip) as an occluder of the scene.
  void occlude(float x0, float y0, float x1, float y1);

  SceneRenderer& scene_;
  UiBatch& ui_;
  PreparationQueue& queue_;
  const IconAtlas& icons_;
  std::function<void(std::string_view)> warn_;
  text::Atlas* atlas_ = nullptr;
  GlObject shapesTexture_;
  int shapesWidth_ = 1, shapesHeight_ = 1, iconRows_ = 0, glyphSize_ = 0;
  std::set<std::string, std::less<>> missingIcons_;

  int width_ = 1, height_ = 1;
  GLint target_ = 0;
  float opacity_ = 1.0f;
  std::vector<Scissor> clips_;
  std::vector<DrawItem> items_;
  enum class SceneDraw { None, Backdrop, Models } sceneDraw_ = SceneDraw::None;
  View sceneView_;
  Lights sceneLights_;
  float sceneTime_ = 0.0f;
  bool covered_ = false;
  float sceneDim_ = 1.0f;  // what the veils of this frame's interface leave of the scene
  // Where the interface lays something (all but) opaque over the scene: the scene's bodies are
  // not shaded there.
  std::vector<Scissor> occluders_;
  SceneTarget sceneTarget_;
  float sceneScale_ = 1.0f;
  bool sceneSamples_ = true;
  std::chrono::steady_clock::time_point frameBegun_{};
  double sceneMs_ = 0.0;
};

}  // namespace render
