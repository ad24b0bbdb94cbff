#pragma once

// What to make next of a scene, within a time budget: at a load, what its first frame shows;
// between frames, the rest (the pictures shown as stand-ins first, then hidden models and
// pictures a press may show, the common letters, and last the programs of scenes a press may
// load).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/icons.hpp"
#include "render/picture_store.hpp"
#include "render/scene_extract.hpp"
#include "render/scene_renderer.hpp"
#include "render/textures.hpp"
#include "text/text.hpp"

namespace engine {
struct SceneDesc;
}

namespace render {

class PreparationQueue {
 public:
  struct Parts {
    SceneRenderer& scene;
    TextureCache& textures;
    PictureStore& pictures;
    const PictureTable& stills;
    const IconAtlas& icons;
    // Draws the interface's picture programs once, where nothing shows.
    std::function<void()> warmPictures;
    std::function<void(std::string_view)> warn;
  };
  explicit PreparationQueue(Parts parts);

  // The glyph atlas whose common letters are made between frames, and how many are made.
  void setAtlas(text::Atlas* atlas) { atlas_ = atlas; }
  void makeGlyphsNow();
  // The window's framebuffer, which a clear between frames goes to.
  void setTarget(GLuint target) { target_ = target; }

  std::uint64_t preparation() const { return preparation_; }
  int lightCount() const { return lightCount_; }

  // A new preparation of the scene: the models and pictures shown now are made (or, for
  // pictures not kept, put first in line with a stand-in meanwhile); with `everything`, all.
  void begin(const SceneExtract& scene, bool everything);
  // Makes queued things for about `budgetMs` milliseconds; false once nothing is left.
  bool run(double budgetMs);
  // Waits for the stand-ins' maps and makes the stand-ins' pictures: true when a frame drawn
  // now would differ.
  bool settle();
  void expect(const engine::SceneDesc& scene);

  // A picture as a frame draws it: nullptr while a stand-in stands in its place.
  // A picture a reader's press may bring at any time (a body's card): asked for, it is made
  // between frames, first in line, with nothing said; null until it is made.
  const PictureStore::Entry* pictureWhenReady(std::string_view name);
  const PictureStore::Entry* picture(std::string_view name);
  // A still shown wider than it was drawn: drawn again so before the next frame.
  void askWider(std::string_view name, int width);
  // A model as a frame draws it: made now when it is shown before its turn.
  const ModelParts& model(const ExtractModel& model, float pixels, int lights);
  // Maps have arrived since the preparation began: its models drawn with one of them ask for
  // them, and take them between frames once they have come, their stand-ins drawn until then.
  void mapsArrived(const std::set<std::string, std::less<>>& maps);
  // How many models took maps that arrived after they were first drawn.
  std::uint64_t modelsRefreshed() const { return refreshed_; }

 private:
  bool makeShownPicture();
  // Models whose arrived maps have all come take them: true when one did.
  bool takeArrivedMaps();

  Parts parts_;
  text::Atlas* atlas_ = nullptr;
  GLuint target_ = 0;
  std::uint64_t preparation_ = 0;
  int lightCount_ = 1;
  // What the preparation under way has still to make, in order: models by mesh and material,
  // and pictures; and the same as sets, to find whether a model or picture drawn is waiting.
  std::vector<std::pair<std::string, std::string>> queuedModels_;
  std::vector<std::string> queuedPictures_;
  // Models of scenes not loaded yet whose programs are warmed between frames.
  struct Expected {
    std::string mesh, material;
    int lights = 1;
  };
  std::deque<Expected> expected_;
  // Pictures the screen shows as stand-ins, in the order they were shown: made first.
  std::vector<std::string> shownPictures_;
  std::set<std::string, std::less<>> waitingModels_, waitingPictures_, preparedModels_;
  std::size_t nextModel_ = 0, nextPicture_ = 0;
  int nextGlyph_ = 0;  // of the printable ASCII letters of both faces, made between frames
  // Stills shown wider than they were drawn, by the width they are shown at.
  std::map<std::string, int, std::less<>> widerStills_;
  // Models of the preparation waiting for maps that arrived, by mesh and material.
  std::vector<std::pair<std::string, std::string>> arrivedModels_;
  // Stills of the preparation drawn with stand-ins for maps that have arrived since.
  std::vector<std::string> staleStills_;
  std::uint64_t refreshed_ = 0;
  bool trimmed_ = true;
  bool picturesWarmed_ = false;
};

}  // namespace render
