#pragma once

// What the renderer's tests share: a world loaded from scene JSON, a renderer on the test's GL
// context, and the pixels of a drawn frame read back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.hpp"
#include "render/renderer.hpp"
#include "text/text.hpp"

namespace render_test {

// A frame read back, top row first; `at` counts rows from the bottom, as the screen does.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int yFromBottom) const;
  float luma(int x, int yFromBottom) const;  // 0..255
  // The mean luma of a square of `half` pixels round a point.
  float meanLuma(int x, int yFromBottom, int half) const;
};

// A world with an empty platform, holding the objects given as scene JSON.
class TestWorld {
 public:
  explicit TestWorld(const std::string& objectsJson, glm::vec2 screen = {1280.0f, 720.0f});
  engine::World& operator*() { return world_; }
  engine::World* operator->() { return &world_; }

 private:
  engine::Platform platform_;
  engine::Observer observer_;
  engine::World world_{platform_, observer_, nullptr};
};

// A fresh, empty folder under the system's temporary folder.
std::filesystem::path freshFolder(const std::string& name);
// Writes a file (and its folder).
void writeFile(const std::filesystem::path& file, const std::string& text);
// A solid or two-coloured test map as a PNG.
void writeMap(const std::filesystem::path& file, int width, int height, std::uint32_t rgb,
              std::uint8_t alpha = 255);

// The fonts of the tests: none while the text stack's stand-in is linked, else a system face.
const text::FontSet& testFonts();

// A renderer on the test context, with its warnings collected.
struct TestRenderer {
  std::vector<std::string> warnings;
  std::unique_ptr<render::Renderer> renderer;
  explicit TestRenderer(std::filesystem::path content,
                        std::filesystem::path assets = std::filesystem::path(),
                        const std::function<void(render::Options&)>& tune = {});
  render::Renderer* operator->() { return renderer.get(); }
  render::Renderer& operator*() { return *renderer; }
  // One frame of the world's scene at that size, read back.
  Pixels frame(engine::World& world, int width, int height);
};

}  // namespace render_test
