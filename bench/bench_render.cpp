// The renderer's frame at 1280x720: the content's model views and a synthetic scene of thirty
// bodies, each with an interface over it, timed to the end of the GL work (glFinish). Run under
// Xvfb with Mesa's software rasteriser to see what a machine without a GPU gets:
//   LIBGL_ALWAYS_SOFTWARE=1 taskset -c 0,1 xvfb-run -a build/orrery_bench --benchmark_filter=Render
// Each shows its allocations per frame, which must stay at zero, and the processor time of all
// the program's threads per frame (the rasteriser's threads included), which is what a frame
// costs where no other program competes for the cores. Without a display they skip.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "alloc_counter.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"
#include "render/gl.hpp"
#include "render/renderer.hpp"

namespace {

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  std::string why;
  Window() {
    if (!std::getenv("DISPLAY")) {
      why = "no display";
      return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      why = SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const char* samples = std::getenv("ORRERY_BENCH_SAMPLES");
    if (samples && std::atoi(samples) > 1) {
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::atoi(samples));
    }
    window =
        SDL_CreateWindow("orrery bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) gl = SDL_GL_CreateContext(window);
    if (!gl) why = SDL_GetError();
  }
  ~Window() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// The processor time of every thread of the program (the rasteriser's too), in milliseconds:
// on a shared machine the wall clock also counts other programs' turns.
double processMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

Window& window() {
  static Window w;
  return w;
}

void show(engine::World& world, const char* path) {
  if (engine::Object* o = world.findPath(path)) {
    for (engine::Object* a = o; a; a = a->parent()) a->setActive(true);
  }
}

// Thirty bodies of every kind in five rows of six, under one light, as a busy model view.
std::string synthetic(int bodies) {
  const char* kinds[][2] = {{"sphere", "earth"},
                            {"sphere", "jupiter"},
                            {"ringed-sphere", "saturn"},
                            {"sphere", "moon"},
                            {"sphere", "mars"},
                            {"sphere", "neptune"},
                            {"asteroid", "asteroid-eros"},
                            {"cutaway-sphere", "earth-interior"},
                            {"sphere", "sun"},
                            {"sphere", "europa"}};
  std::string objects =
      R"({"name": "cam", "position": [0, 0, -14], "camera": {"main": true, "fov": 60}},
         {"name": "sun", "rotation": [0.2588, 0.2588, 0, 0.9304],
          "light": {"kind": "directional", "intensity": 1.2}})";
  for (int i = 0; i < bodies; ++i) {
    const auto& k = kinds[i % 10];
    const float x = -11.0f + static_cast<float>(i % 6) * 4.4f;
    const float y = 5.6f - static_cast<float>(i / 6) * 2.8f;
    objects += R"(, {"name": "b)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
               "," + std::to_string(y) + R"(, 0], "scale": 2.2, "model": {"mesh": ")" + k[0] +
               R"(", "material": ")" + k[1] + R"("}})";
  }
  return R"({"objects": [)" + objects + "]}";
}

void frame(benchmark::State& state, const char* scene, std::initializer_list<const char*> shown) {
  Window& w = window();
  if (!w.gl) {
    state.SkipWithError(("no GL context: " + w.why).c_str());
    return;
  }
  engine::SceneLibrary library(ORRERY_CONTENT_DIR);
  engine::Platform platform;
  engine::Observer observer;
  engine::World world(platform, observer, &library);
  if (std::string(scene).rfind("synthetic", 0) == 0) {
    const int bodies = std::atoi(scene + 9);
    world.replaceScene(*engine::parseScene(synthetic(bodies), "synthetic.json", "synthetic", {}));
  } else {
    world.replaceScene(*library.load(scene));
  }
  world.setScreenSize({1280.0f, 720.0f});
  for (int i = 0; i < 3; ++i) world.frame(1.0f / 60.0f);
  for (const char* path : shown) show(world, path);
  world.frame(1.0f / 60.0f);

  render::Options options;
  options.content = ORRERY_CONTENT_DIR;
  options.warn = [](std::string_view) {};
  render::Renderer r(options);
  static const text::FontSet fonts;
  std::string error;
  if (!r.init(fonts, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  r.prepare(world);
  text::Block label;
  for (int i = 0; i < 24; ++i) {
    label.glyphs.push_back({static_cast<char32_t>('a' + i % 26), text::Face::Regular, 18.0f,
                            static_cast<float>(i) * 10.0f, 18.0f});
  }
  const auto draw = [&] {
    world.frame(1.0f / 60.0f);
    r.beginFrame(1280, 720);
    r.drawScene(world);
    r.panel({24, 24, 400, 300}, 16, render::hex(0x0E1430, 0.85f), render::hex(0xFFFFFF, 0.12f),
            1.0f, 20.0f);
    for (int i = 0; i < 6; ++i) {
      r.icon("close", {40.0f + 56.0f * static_cast<float>(i), 40, 48, 48}, render::hex(0xFFFFFF));
      r.text(label, 40, 300.0f - 24.0f * static_cast<float>(i), render::hex(0xFFFFFF),
             render::hex(0x000000, 0.7f), 1.5f);
    }
    r.endFrame();
    glFinish();
  };
  draw();
  draw();
  std::size_t allocations = 0, frames = 0;
  const double startMs = processMs();
  for (auto _ : state) {
    const std::size_t before = bench::allocations();
    draw();
    allocations += bench::allocations() - before;
    ++frames;
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["cpu_ms/frame"] = (processMs() - startMs) / static_cast<double>(frames);
}

void BM_RenderSynthetic30Bodies(benchmark::State& state) {
  frame(state, "synthetic30", {});
}
void BM_RenderSolarSystemModel(benchmark::State& state) {
  frame(state, "SolarSystem", {"/SolarSystemModel"});
}
void BM_RenderAllMoons(benchmark::State& state) {
  frame(state, "MoonsAll", {"/moonAll"});
}
void BM_RenderEarthSurfaceModel(benchmark::State& state) {
  frame(state, "PlanetInside", {"/Models/Surfaces/earthround", "/Sunlight"});
}
void BM_RenderBackdropOnly(benchmark::State& state) {
  frame(state, "synthetic0", {});
}
void BM_RenderSun(benchmark::State& state) {
  frame(state, "stars", {});
}
BENCHMARK(BM_RenderBackdropOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSynthetic30Bodies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSolarSystemModel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderAllMoons)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderEarthSurfaceModel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
