#include "render_support.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene_file.hpp"
#include "gl_context.hpp"
#include "render/image.hpp"

namespace render_test {

const std::uint8_t* Pixels::at(int x, int yFromBottom) const {
  const int row = height - 1 - yFromBottom;
  return &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               4];
}

float Pixels::luma(int x, int yFromBottom) const {
  const std::uint8_t* p = at(x, yFromBottom);
  return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
}

float Pixels::meanLuma(int x, int y, int half) const {
  float sum = 0.0f;
  int n = 0;
  for (int yy = y - half; yy <= y + half; ++yy) {
    for (int xx = x - half; xx <= x + half; ++xx) {
      if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
      sum += luma(xx, yy);
      ++n;
    }
  }
  return n ? sum / static_cast<float>(n) : 0.0f;
}

TestWorld::TestWorld(const std::string& objectsJson, glm::vec2 screen) {
  const auto desc =
      engine::parseScene(R"({"objects": [)" + objectsJson + "]}", "test.json", "test", {});
  world_.replaceScene(*desc);
  world_.setScreenSize(screen);
}

std::filesystem::path freshFolder(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orrery-render-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void writeMap(const std::filesystem::path& file, int width, int height, std::uint32_t rgb,
              std::uint8_t alpha) {
  std::filesystem::create_directories(file.parent_path());
  render::Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = static_cast<std::uint8_t>(rgb >> 16);
    image.rgba[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    image.rgba[i + 2] = static_cast<std::uint8_t>(rgb);
    image.rgba[i + 3] = alpha;
  }
  std::string error;
  EXPECT_TRUE(render::writePng(file, image, error)) << error;
}

const text::FontSet& testFonts() {
#ifdef ORRERY_TEXT_STANDIN
  static const text::FontSet fonts;
#else
  static const std::unique_ptr<text::Font> regular = [] {
    std::string error;
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"}) {
      if (auto f = text::Font::load(path, error)) return f;
    }
    return std::unique_ptr<text::Font>();
  }();
  static const text::FontSet fonts{regular.get(), regular.get(), regular.get()};
#endif
  return fonts;
}

TestRenderer::TestRenderer(std::filesystem::path content, std::filesystem::path assets,
                           const std::function<void(render::Options&)>& tune) {
  render::Options o;
  o.content = std::move(content);
  o.assets = std::move(assets);
  o.samples = 4;
  o.gles = glesContext();
  o.warn = [this](std::string_view line) { warnings.emplace_back(line); };
  if (tune) tune(o);
  renderer = std::make_unique<render::Renderer>(o);
  std::string error;
  if (!renderer->init(testFonts(), error)) ADD_FAILURE() << error;
}

Pixels TestRenderer::frame(engine::World& world, int width, int height) {
  world.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
  renderer->beginFrame(width, height);
  renderer->drawScene(world);
  renderer->endFrame();
  Pixels p;
  p.rgba = renderer->readPixels(p.width, p.height);
  return p;
}

}  // namespace render_test
