#pragma once

// The pictures' textures: a file of the assets, or a still drawn from the content's models (read
// back from the disk cache when an earlier run drew it the same), made when asked, kept while a
// scene uses them and given back to the texture cache's trimming when it does not.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "render/disk_cache.hpp"
#include "render/material.hpp"
#include "render/picture_table.hpp"
#include "render/scene_renderer.hpp"
#include "render/still.hpp"
#include "render/textures.hpp"

namespace render {

class PictureStore {
 public:
  struct Entry {
    GLuint texture = 0;
    int width = 0, height = 0;
    bool premultiplied = false;
    bool opaque = false;  // covers whatever lies behind it
    int fullWidth = 0;    // a still's width in the table, which it is drawn at when shown so wide
    std::uint64_t preparedIn = 0;
  };
  struct Sources {
    std::filesystem::path pictures;  // the assets' pictures folder
    std::filesystem::path maps;      // the assets' maps folder, whose files stamp a still
    const PictureTable* stills = nullptr;
    const MaterialTable* materials = nullptr;
    DiskCache* diskCache = nullptr;
  };
  PictureStore(Sources sources, TextureCache& textures, SceneRenderer& scene, Decoder& decoder,
               std::function<void(std::string_view)> warn);

  // What every cached still was drawn from (tables, shaders), and with how many samples.
  void setStamp(std::uint64_t stamp) { stamp_ = stamp; }
  void setSamples(int samples) { samples_ = samples; }
  // The window's framebuffer and size, where a still may be drawn a tile at a time.
  void setTarget(StillTarget target) { target_ = target; }
  // A new preparation: what is made from now on is made for it.
  void begin(std::uint64_t preparation) { preparation_ = preparation; }

  // Made now for this preparation, at least `stillWidth` wide for a still; nullptr (said once)
  // when there is no such picture.
  const Entry* make(const std::string& name, int stillWidth = 0);
  // Made for this preparation already, or nullptr.
  const Entry* made(std::string_view name) const;
  // Whether a texture of it is kept from an earlier preparation.
  bool kept(std::string_view name);

  // Names known to have no picture, which cost a frame nothing more.
  bool missing(std::string_view name) const { return missing_.count(name) != 0; }
  void markMissing(std::string_view name) { missing_.emplace(name); }

  // Maps have arrived since stills were drawn with stand-ins for them: the stills of this
  // preparation drawn with one of them are given, to be drawn again; those kept from earlier
  // ones are let go of, and drawn anew when next shown.
  std::vector<std::string> drawnWithout(const std::set<std::string, std::less<>>& maps);
  // A still drawn again at the width it was drawn at, in place of the one shown.
  void redraw(const std::string& name);

  bool has(std::string_view name) const;
  float aspect(std::string_view name) const;

 private:
  std::filesystem::path stillFile(const Still& still) const;

  Sources sources_;
  TextureCache& textures_;
  SceneRenderer& scene_;
  Decoder& decoder_;
  std::function<void(std::string_view)> warn_;
  std::uint64_t stamp_ = 0, preparation_ = 0;
  int samples_ = 4;
  StillTarget target_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::set<std::string, std::less<>> missing_;
  // Whether the assets hold a file of a picture, by name, as asked.
  mutable std::map<std::string, bool, std::less<>> files_;
};

}  // namespace render
