#include "render/preparation_queue.hpp"

#include <algorithm>
#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>

#include "engine/scene_desc.hpp"
#include "engine/styles.hpp"
#include "render/scene_view.hpp"
#include "render/trace.hpp"

namespace render {

namespace {

// The printable ASCII letters.
constexpr int kCommonGlyphs = 127 - 32;

std::string modelKey(std::string_view mesh, std::string_view material) {
  std::string key(mesh);
  key += '\n';
  key += material;
  return key;
}

}  // namespace

PreparationQueue::PreparationQueue(Parts parts) : parts_(std::move(parts)) {}

void PreparationQueue::makeGlyphsNow() {
  for (; nextGlyph_ < 2 * kCommonGlyphs; ++nextGlyph_) {
    const text::Face face = nextGlyph_ < kCommonGlyphs ? text::Face::Regular : text::Face::Bold;
    (void)atlas_->glyph(face, static_cast<char32_t>(32 + nextGlyph_ % kCommonGlyphs));
  }
}

void PreparationQueue::expect(const engine::SceneDesc& desc) {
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
  // Only as many as it loads with: the variants for lights a behaviour shows later are built
  // while that scene is shown (see begin), so that the programs held are those of the scene
  // shown and of the loads a press may make, not of every scene since the start.
  fewest = std::clamp(fewest, 1, Lights::kMax);
  for (const auto& o : desc.objects) {
    if (o.model) expected_.push_back({o.model->mesh, o.model->material, fewest});
  }
}

const PictureStore::Entry* PreparationQueue::picture(std::string_view name) {
  if (const PictureStore::Entry* made = parts_.pictures.made(name)) return made;
  // A name known to have no picture stays without one, and costs a frame nothing more.
  if (parts_.pictures.missing(name)) return nullptr;
  // Shown before its turn in the queue, or shown by the scene's first frame: a stand-in stands
  // there until it is made, first of what is made between frames. Not queued at all: made
  // late, once.
  if (const auto waiting = waitingPictures_.find(name); waiting != waitingPictures_.end()) {
    waitingPictures_.erase(waiting);
    shownPictures_.emplace_back(name);
    return nullptr;
  }
  if (std::find(shownPictures_.begin(), shownPictures_.end(), name) != shownPictures_.end()) {
    return nullptr;
  }
  parts_.warn("picture \"" + std::string(name) + "\" was not prepared with the scene");
  const PictureStore::Entry* made = parts_.pictures.make(std::string(name));
  if (!made) parts_.pictures.markMissing(name);
  return made;
}

const PictureStore::Entry* PreparationQueue::pictureWhenReady(std::string_view name) {
  if (const PictureStore::Entry* made = parts_.pictures.made(name)) return made;
  if (parts_.pictures.missing(name)) return nullptr;
  if (const auto waiting = waitingPictures_.find(name); waiting != waitingPictures_.end())
    waitingPictures_.erase(waiting);
  if (std::find(shownPictures_.begin(), shownPictures_.end(), name) == shownPictures_.end())
    shownPictures_.insert(shownPictures_.begin(), std::string(name));
  return nullptr;
}

void PreparationQueue::askWider(std::string_view name, int width) {
  int& asked = widerStills_[std::string(name)];
  asked = std::max(asked, width);
}

const ModelParts& PreparationQueue::model(const ExtractModel& m, float pixels, int lights) {
  const ModelParts* parts = parts_.scene.prepared(m.mesh, m.material);
  if (parts && parts->preparedIn == preparation_) return *parts;
  // Shown before its turn in the queue: made now. Not queued at all: a fault of the
  // preparation, said once. Prepared, and since drawn into a still: only its textures are
  // looked up again.
  const std::string key = modelKey(m.mesh, m.material);
  if (!waitingModels_.erase(key) && !preparedModels_.count(key)) {
    parts_.warn("model " + std::string(m.mesh) + "/" + std::string(m.material) + " of " +
                extractPath(m) + " was not prepared with the scene");
  }
  preparedModels_.insert(key);
  const ModelParts& made = parts_.scene.prepare(m.mesh, m.material, preparation_, pixels, false);
  parts_.scene.buildProgram(made, lights);
  // Shown by a press within the scene: drawn whole at once, its maps waited for.
  if (!parts_.scene.ready(made)) parts_.scene.finish(made);
  return made;
}

void PreparationQueue::mapsArrived(const std::set<std::string, std::less<>>& maps) {
  for (const std::string& key : preparedModels_) {
    const std::size_t cut = key.find('\n');
    std::string mesh = key.substr(0, cut), material = key.substr(cut + 1);
    const ModelParts* parts = parts_.scene.prepared(mesh, material);
    if (!parts || parts->preparedIn != preparation_ || !SceneRenderer::uses(*parts, maps)) continue;
    const std::pair<std::string, std::string> model(std::move(mesh), std::move(material));
    if (std::find(arrivedModels_.begin(), arrivedModels_.end(), model) == arrivedModels_.end()) {
      arrivedModels_.push_back(model);
    }
  }
  for (const std::string& name : parts_.pictures.drawnWithout(maps)) {
    if (std::find(staleStills_.begin(), staleStills_.end(), name) == staleStills_.end()) {
      staleStills_.push_back(name);
    }
  }
  // Asked for now, so that the worker decodes them while frames go on.
  for (const auto& [mesh, material] : arrivedModels_) {
    (void)parts_.scene.mapsCome(parts_.scene.shape(mesh, material));
  }
}

bool PreparationQueue::takeArrivedMaps() {
  bool changed = false;
  for (auto it = arrivedModels_.begin(); it != arrivedModels_.end();) {
    ModelParts& parts = parts_.scene.shape(it->first, it->second);
    if (parts.preparedIn != preparation_) {
      it = arrivedModels_.erase(it);
      continue;
    }
    if (!parts_.scene.mapsCome(parts)) {
      ++it;
      continue;
    }
    parts_.scene.refresh(parts);
    parts_.scene.buildProgram(parts, lightCount_);
    ++refreshed_;
    changed = true;
    it = arrivedModels_.erase(it);
  }
  return changed;
}

bool PreparationQueue::makeShownPicture() {
  if (shownPictures_.empty()) return false;
  const std::string name = shownPictures_.front();
  shownPictures_.erase(shownPictures_.begin());
  TraceSection t(name);
  if (!parts_.pictures.make(name)) parts_.pictures.markMissing(name);
  return true;
}

void PreparationQueue::begin(const SceneExtract& scene, bool everything) {
  ++preparation_;
  parts_.textures.beginPreparation();
  parts_.pictures.begin(preparation_);
  queuedModels_.clear();
  queuedPictures_.clear();
  shownPictures_.clear();
  waitingModels_.clear();
  waitingPictures_.clear();
  preparedModels_.clear();
  arrivedModels_.clear();
  staleStills_.clear();
  nextModel_ = nextPicture_ = 0;
  trimmed_ = false;
  std::optional<View> view;
  if (scene.camera) {
    view = viewOf(*scene.camera, std::max(1, static_cast<int>(scene.screen.x)),
                  std::max(1, static_cast<int>(scene.screen.y)));
  }
  lightCount_ = std::clamp(scene.shownLights, 1, Lights::kMax);

  // The models shown now (all of them, for a whole preparation), each at the largest size it
  // takes on the screen; the pictures shown now; the rest in scene order, for later.
  std::map<std::string, std::pair<const ExtractModel*, float>, std::less<>> now;
  std::set<std::string, std::less<>> nowPictures, queuedNames;
  for (const ExtractModel& m : scene.models) {
    const std::string key = modelKey(m.mesh, m.material);
    if (m.shown || everything) {
      const float pixels = view ? pixelsOf(m.world, *view) : 0.0f;
      auto [it, fresh] = now.try_emplace(key, &m, pixels);
      it->second.second = std::max(it->second.second, pixels);
    } else if (waitingModels_.insert(key).second) {
      queuedModels_.emplace_back(m.mesh, m.material);
    }
  }
  for (const ExtractPicture& p : scene.pictures) {
    if (engine::isLookPicture(p.name) || parts_.icons.find(p.name)) continue;
    // Only those the picture table makes: the others are drawn as plain discs.
    if (p.onlyTabled && !parts_.stills.find(p.name)) continue;
    if (p.shown || everything) {
      nowPictures.insert(p.name);
    } else if (queuedNames.insert(p.name).second) {
      queuedPictures_.push_back(p.name);
    }
  }
  for (const auto& [key, model] : now) {
    waitingModels_.erase(key);
    preparedModels_.insert(key);
  }
  // Lights a behaviour may show: the programs for them are warmed between frames, last.
  const int most = std::clamp(scene.allLights, lightCount_, Lights::kMax);
  for (int lights = lightCount_ + 1; lights <= most; ++lights) {
    for (const ExtractModel& m : scene.models) {
      expected_.push_front({std::string(m.mesh), std::string(m.material), lights});
    }
  }
  for (const std::string& name : queuedPictures_) waitingPictures_.insert(name);
  for (const std::string& name : nowPictures) waitingPictures_.erase(name);

  // Every map shown now is asked for, and decoded by the worker: the scene's first frame draws
  // stand-ins for those still on their way, which come in the frames after.
  for (const auto& [key, model] : now) {
    TraceSection t(model.first->material);
    const ModelParts& parts = parts_.scene.prepare(model.first->mesh, model.first->material,
                                                   preparation_, model.second, false);
    parts_.scene.buildProgram(parts, lightCount_);
  }
  // What the scene before used and this one does not goes before this one's maps come, so that
  // the two scenes' textures are never all held at once: what its hidden models and pictures
  // will take is kept, the rest read back from the disk cache on a way back.
  for (const auto& [mesh, material] : queuedModels_) parts_.scene.keepTextures(mesh, material);
  for (const std::string& name : queuedPictures_) (void)parts_.pictures.kept(name);
  parts_.textures.trim(0);
  // Pictures shown now that are made already (kept from a scene before) are taken now; the
  // others are made first between frames, a stand-in in their place meanwhile.
  for (const std::string& name : nowPictures) {
    if (parts_.pictures.kept(name) || parts_.pictures.missing(name)) {
      if (!parts_.pictures.make(name)) parts_.pictures.markMissing(name);
    } else {
      shownPictures_.push_back(name);
    }
  }
}

bool PreparationQueue::run(double budgetMs) {
  const auto start = std::chrono::steady_clock::now();
  const auto spent = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  // A map that came for a model drawn with a stand-in is drawn in the frame after: that frame
  // differs even when nothing else is left to make.
  bool changed = parts_.textures.collect();
  if (!arrivedModels_.empty()) changed = takeArrivedMaps() || changed;
  // Pictures on the screen as stand-ins come first, then stills shown wider than drawn.
  while (!shownPictures_.empty() && spent() < budgetMs) makeShownPicture();
  if (!picturesWarmed_ && spent() < budgetMs) {
    picturesWarmed_ = true;
    parts_.warmPictures();
    // A clear of part of the screen is a draw for a software rasteriser, through a program it
    // makes the first time: 4 ms (20 without its shader cache) on the first frame of the
    // first scene that opens with a reading panel over it, paid here instead.
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    clearDepthUnder({Scissor{0, 0, 1, 1, true}});
  }
  // Stills drawn with stand-ins for maps that have arrived, drawn again: one at a time.
  if (!staleStills_.empty() && spent() < budgetMs) {
    const std::string name = staleStills_.front();
    staleStills_.erase(staleStills_.begin());
    TraceSection t(name);
    parts_.pictures.redraw(name);
    changed = true;
  }
  while (!widerStills_.empty() && spent() < budgetMs) {
    const auto it = widerStills_.begin();
    const std::string name = it->first;
    const int wide = it->second;
    widerStills_.erase(it);
    TraceSection t(name);
    parts_.pictures.make(name, wide);
  }
  // The letters of most labels, a few at a time.
  while (nextGlyph_ < 2 * kCommonGlyphs && spent() < budgetMs) {
    for (int i = 0; i < 16 && nextGlyph_ < 2 * kCommonGlyphs; ++i, ++nextGlyph_) {
      const text::Face face = nextGlyph_ < kCommonGlyphs ? text::Face::Regular : text::Face::Bold;
      (void)atlas_->glyph(face, static_cast<char32_t>(32 + nextGlyph_ % kCommonGlyphs));
    }
  }
  // Hidden models next: their maps are decoded by the worker, asked for now.
  while (nextModel_ < queuedModels_.size() && spent() < budgetMs) {
    const auto& [mesh, material] = queuedModels_[nextModel_++];
    const std::string key = modelKey(mesh, material);
    if (!waitingModels_.count(key)) continue;  // shown, and made, meanwhile
    waitingModels_.erase(key);
    preparedModels_.insert(key);
    const ModelParts& parts = parts_.scene.prepare(mesh, material, preparation_, 0.0f, false);
    parts_.scene.buildProgram(parts, lightCount_);
  }
  while (nextModel_ >= queuedModels_.size() && nextPicture_ < queuedPictures_.size() &&
         spent() < budgetMs) {
    const std::string& name = queuedPictures_[nextPicture_++];
    if (!waitingPictures_.count(name)) continue;
    waitingPictures_.erase(name);
    TraceSection t(name);
    if (!parts_.pictures.make(name)) parts_.pictures.markMissing(name);
  }
  // Last, the programs of scenes a press may load.
  while (nextModel_ >= queuedModels_.size() && nextPicture_ >= queuedPictures_.size() &&
         !expected_.empty() && spent() < budgetMs) {
    const Expected e = expected_.front();
    expected_.pop_front();
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (parts_.scene.warm(e.mesh, e.material, e.lights)) {
      glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
  }
  const bool queued = nextModel_ < queuedModels_.size() || nextPicture_ < queuedPictures_.size() ||
                      !widerStills_.empty() || !shownPictures_.empty() ||
                      nextGlyph_ < 2 * kCommonGlyphs;
  if (!queued && !parts_.textures.decoding() && !trimmed_) {
    // Everything of the scene is made: what it does not use goes. Maps and stills are kept in
    // the disk cache, which a later visit reads back.
    trimmed_ = true;
    parts_.textures.trim(0);
#ifdef __GLIBC__
    // What the scene before and this one's making freed goes back to the system, rather than
    // waiting in the allocator's free lists for a scene that may never need it.
    malloc_trim(0);
#endif
    if (tracing()) {
      parts_.textures.traceContents();
      traceLine("textures (MB)", static_cast<double>(parts_.textures.bytes()) / 1048576.0);
      traceLine("programs (count)", static_cast<double>(glCounts().programs));
    }
  }
  return changed || queued || parts_.textures.decoding() || !expected_.empty() ||
         !arrivedModels_.empty() || !staleStills_.empty();
}

bool PreparationQueue::settle() {
  bool changed = parts_.textures.decoding();
  parts_.textures.waitAll();
  while (makeShownPicture()) changed = true;
  return changed;
}

}  // namespace render
