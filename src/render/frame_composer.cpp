#include "render/frame_composer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/trace.hpp"

namespace render {

namespace {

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

}  // namespace

FrameComposer::FrameComposer(SceneRenderer& scene, UiBatch& ui, PreparationQueue& queue,
                             const IconAtlas& icons, std::function<void(std::string_view)> warn)
    : scene_(scene), ui_(ui), queue_(queue), icons_(icons), warn_(std::move(warn)) {
  clips_.reserve(16);
  items_.reserve(256);
}

void FrameComposer::setSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void FrameComposer::setSceneScale(float scale, bool multisampled) {
  sceneScale_ = std::clamp(scale, 0.25f, 1.0f);
  sceneSamples_ = multisampled;
}

void FrameComposer::readTarget() {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target_);
}

void FrameComposer::makeShapes(text::Atlas& atlas) {
  atlas_ = &atlas;
  iconRows_ = 0;
  for (const auto& [name, e] : icons_.entries) iconRows_ = std::max(iconRows_, e.y + icons_.cell);
  glyphSize_ = atlas.size();
  shapesWidth_ = std::max(glyphSize_, icons_.size);
  shapesHeight_ = iconRows_ + glyphSize_;
  shapesTexture_ = makeTexture();
  glBindTexture(GL_TEXTURE_2D, shapesTexture_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, shapesWidth_, shapesHeight_, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, icons_.size, iconRows_, GL_RED, GL_UNSIGNED_BYTE,
                  icons_.pixels.data());
  ++glCounts().textureUploads;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  uploadGlyphs({0, 0, glyphSize_, glyphSize_});
}

void FrameComposer::uploadGlyphs(const text::Atlas::Region& r) {
  if (r.w <= 0 || r.h <= 0) return;
  glBindTexture(GL_TEXTURE_2D, shapesTexture_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, glyphSize_);
  const std::size_t from = static_cast<std::size_t>(r.y) * static_cast<std::size_t>(glyphSize_) +
                           static_cast<std::size_t>(r.x);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, iconRows_ + r.y, r.w, r.h, GL_RED, GL_UNSIGNED_BYTE,
                  atlas_->pixels().data() + from);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  atlas_->markClean();
}

void FrameComposer::warmInterface(TextureCache& textures, bool pictured) {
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
  ui_.begin(1, 1);
  if (still) {
    ui_.add(q, UiProgram::Panel, still->gl.id(), none);
    ui_.add(q, UiProgram::Picture, still->gl.id(), none);
  } else {
    // Panels without a picture read a plain texture of their own: a batch apart.
    ui_.add(q, UiProgram::Flat, 0, none);
    ui_.add(q, UiProgram::Panel, 0, none);
    ui_.add(q, UiProgram::Sdf, 0, none);
  }
  ui_.flushDirect(shapesTexture_.id(), shapesWidth_, shapesHeight_);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

bool FrameComposer::coversScreen(float x0, float y0, float x1, float y1) const {
  return x0 <= 0.5f && y0 <= 0.5f && x1 >= static_cast<float>(width_) - 0.5f &&
         y1 >= static_cast<float>(height_) - 0.5f;
}

bool FrameComposer::clipCoversScreen() const {
  const Scissor c = clip();
  return !c.on || coversScreen(static_cast<float>(c.x), static_cast<float>(c.y),
                               static_cast<float>(c.x + c.w), static_cast<float>(c.y + c.h));
}

void FrameComposer::occlude(float x0, float y0, float x1, float y1) {
  const Scissor c = clip();
  if (c.on) {
    x0 = std::max(x0, static_cast<float>(c.x));
    y0 = std::max(y0, static_cast<float>(c.y));
    x1 = std::min(x1, static_cast<float>(c.x + c.w));
    y1 = std::min(y1, static_cast<float>(c.y + c.h));
  }
  const int ix0 = static_cast<int>(std::ceil(x0)), iy0 = static_cast<int>(std::ceil(y0));
  const int ix1 = static_cast<int>(std::floor(x1)), iy1 = static_cast<int>(std::floor(y1));
  if (ix1 - ix0 < 32 || iy1 - iy0 < 32 || occluders_.size() >= 16) return;
  occluders_.push_back({ix0, iy0, ix1 - ix0, iy1 - iy0, true});
}

void FrameComposer::begin(int width, int height) {
  setSize(width, height);
  readTarget();
  glViewport(0, 0, width_, height_);
  ui_.begin(width_, height_);
  if (tracingFrames()) frameBegun_ = std::chrono::steady_clock::now();
  clips_.clear();
  opacity_ = 1.0f;
  sceneDraw_ = SceneDraw::None;
  covered_ = false;
  occluders_.clear();
  sceneDim_ = 1.0f;
}

void FrameComposer::scene(const SceneExtract& extract) {
  if (!extract.camera) {
    sceneView_ = makeView({}, glm::mat3(1.0f), false, 60.0f, 5.0f, 0.3f, 1000.0f, width_, height_);
    sceneDraw_ = SceneDraw::Backdrop;
    return;
  }
  const View view = viewOf(*extract.camera, width_, height_);
  Lights lights;
  for (const ExtractLight& l : extract.lights) lights.add(l.where, l.color);
  if (lights.count == 0) {
    // A scene without a light of its own is lit from over the viewer's left shoulder, so its
    // models still read as round.
    lights.add(
        glm::vec4(glm::normalize(-view.forward * 0.75f + view.up * 0.45f - view.right * 0.5f),
                  0.0f),
        glm::vec3(1.0f, 0.97f, 0.92f));
  }

  const Frustum frustum(view.viewProjection);
  items_.clear();
  for (const ExtractModel& m : extract.models) {
    if (!m.shown) continue;
    // The scene's own first models draw stand-ins for maps still on their way until they come.
    const ModelParts& parts = queue_.model(m, pixelsOf(m.world, view), lights.count);
    DrawItem item;
    item.parts = &parts;
    item.model = m.world;
    const glm::mat3 m3(item.model);
    item.normal = glm::transpose(glm::inverse(m3));
    item.center = glm::vec3(item.model[3]);
    item.scale = glm::length(m3[0]);
    const float largest = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
    item.radius = parts.bound * largest;
    if (!frustum.sees(item.center, item.radius)) continue;
    item.depth = glm::dot(item.center - view.position, view.forward);
    const float body = kBodyRadius * largest;
    item.pixels = view.orthographic ? body * view.pixelsPerUnit
                                    : body * view.pixelsPerUnit / std::max(item.depth, 1e-3f);
    // Grown on the screen (a zoom, a closer view): wider maps are asked for.
    scene_.widen(parts, item.pixels);
    items_.push_back(item);
  }
  sceneView_ = view;
  sceneLights_ = lights;
  sceneTime_ = static_cast<float>(extract.time);
  sceneDraw_ = SceneDraw::Models;
}

void FrameComposer::end() {
  // Cleared here rather than when the frame began: a still drawn meanwhile (a picture shown
  // before its turn) may have used the window's framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(sceneDim_ * 7.0f / 255.0f, sceneDim_ * 11.0f / 255.0f, sceneDim_ * 26.0f / 255.0f,
               1.0f);
  sceneView_.dim = sceneDim_;
  // The largest occluder, if it covers a good part of the screen, is a hole in the backdrop:
  // what lies under it shows through a twentieth at most, and the clear colour does for that.
  sceneView_.hole = glm::ivec4(0);
  const Scissor* largest = nullptr;
  for (const Scissor& o : occluders_) {
    if (!largest || o.w * o.h > largest->w * largest->h) largest = &o;
  }
  if (largest && largest->w * largest->h * 8 >= width_ * height_) {
    sceneView_.hole = glm::ivec4(largest->x, largest->y, largest->w, largest->h);
  }
  // The backdrop covers every pixel of a scene drawn, but for a hole: only the depth needs
  // clearing then.
  const bool backdrop = !covered_ && sceneDraw_ != SceneDraw::None;
  // A scene drawn at less than the full resolution goes into a smaller target first, the view,
  // its occluders and its hole shrunk with it, and is laid over the screen after.
  const int sceneWidth =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * sceneScale_)));
  const int sceneHeight =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * sceneScale_)));
  const bool smaller = backdrop && (sceneWidth < width_ || sceneHeight < height_) &&
                       sceneTarget_.bind(sceneWidth, sceneHeight, sceneSamples_);
  if (smaller) {
    const float sx = static_cast<float>(sceneWidth) / static_cast<float>(width_);
    const float sy = static_cast<float>(sceneHeight) / static_cast<float>(height_);
    sceneView_.width = sceneWidth;
    sceneView_.height = sceneHeight;
    sceneView_.pixelsPerUnit *= sy;  // counted along the height
    for (Scissor& o : occluders_) {
      // Only whole pixels of the smaller picture that the occluder covers.
      const int x0 = static_cast<int>(std::ceil(static_cast<float>(o.x) * sx));
      const int y0 = static_cast<int>(std::ceil(static_cast<float>(o.y) * sy));
      const int x1 = static_cast<int>(std::floor(static_cast<float>(o.x + o.w) * sx));
      const int y1 = static_cast<int>(std::floor(static_cast<float>(o.y + o.h) * sy));
      o = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), true};
    }
    if (sceneView_.hole.z > 0) {
      const int x0 = static_cast<int>(std::ceil(static_cast<float>(sceneView_.hole.x) * sx));
      const int y0 = static_cast<int>(std::ceil(static_cast<float>(sceneView_.hole.y) * sy));
      const int x1 = static_cast<int>(
          std::floor(static_cast<float>(sceneView_.hole.x + sceneView_.hole.z) * sx));
      const int y1 = static_cast<int>(
          std::floor(static_cast<float>(sceneView_.hole.y + sceneView_.hole.w) * sy));
      sceneView_.hole = glm::ivec4(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }
  }
  const bool whole = backdrop && sceneView_.hole.z == 0;
  glClear(whole ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (backdrop && sceneDraw_ == SceneDraw::Models && !occluders_.empty()) {
    // Under the occluders the depth is the nearest there is: the bodies fail the depth test
    // there before they are shaded. The backdrop, drawn without it, still lies under them.
    clearDepthUnder(occluders_);
  }
  if (!covered_ && sceneDraw_ == SceneDraw::Backdrop) scene_.drawBackdrop(sceneView_);
  if (!covered_ && sceneDraw_ == SceneDraw::Models) {
    scene_.draw(sceneView_, sceneLights_, items_, sceneTime_, true);
  }
  if (smaller) sceneTarget_.show(static_cast<GLuint>(target_), width_, height_);
  if (tracingFrames()) {
    glFinish();
    sceneMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameBegun_)
            .count();
  }
  sceneDraw_ = SceneDraw::None;
  if (atlas_->dirty()) {
    ui_.texturesChanged();
    // A grown atlas needs a larger texture; otherwise only what changed goes up.
    if (atlas_->size() != glyphSize_) {
      makeShapes(*atlas_);
    } else {
      uploadGlyphs(atlas_->dirtyRegion());
    }
  }
  ui_.flush(shapesTexture_.id(), shapesWidth_, shapesHeight_, static_cast<GLuint>(target_));
}

}  // namespace render
