// The engine's costs: an operation called by name, one frame of a mid-sized scene, and loading a
// scene file.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.hpp"
#include "engine/binding.hpp"
#include "engine/scene_file.hpp"
#include "engine/world.hpp"

namespace {

// A behaviour with an operation and a per-frame step of the size the screens have.
class BenchBody : public engine::Behaviour {
 public:
  engine::Slot<engine::Object> panel;
  float speed = 1.0f;
  void Toggle() { panel->setActive(!panel->active()); }
  static void declare(engine::Declaration<BenchBody>& d) {
    d.name("BenchBody")
        .slot<&BenchBody::panel>("panel")
        .field<&BenchBody::speed>("speed")
        .op<&BenchBody::Toggle>("Toggle")
        .onUpdate<&BenchBody::update>();
  }

 private:
  void update() {
    if (world().input().backDown) return;
    host().transform.position.x += speed * world().deltaTime();
  }
};
const bool registered = engine::registerClass<BenchBody>();

// A scene of `groups` panels of ten objects each; every `perBehaviour`-th panel carries a
// BenchBody whose slot is one of its children.
std::string sceneText(int groups, int perBehaviour) {
  std::string s = R"({"objects": [{"name": "Camera", "camera": {"main": true}})";
  for (int g = 0; g < groups; ++g) {
    const std::string name = "Panel" + std::to_string(g);
    s += ",{\"name\": \"" + name + "\"";
    if (g % perBehaviour == 0) {
      s +=
          R"(, "behaviours": [{"class": "BenchBody", "slots": {"panel": "Item0"}, "fields": {"speed": 2}}])";
    }
    s += ", \"children\": [";
    for (int i = 0; i < 9; ++i) {
      s += std::string(i ? "," : "") + "{\"name\": \"Item" + std::to_string(i) +
           "\", \"text\": \"Item " + std::to_string(i) + " of the panel\"";
      if (g % perBehaviour == 0 && i == 1)
        s += R"(, "button": ["/)" + name + R"(:BenchBody.Toggle"])";
      s += "}";
    }
    s += "]}";
  }
  return s + "]}";
}

struct Quiet : engine::Observer {};

struct Bench {
  engine::Platform platform;
  Quiet observer;
  engine::World world{platform, observer, nullptr};
  explicit Bench(const std::string& text) {
    world.replaceScene(*engine::parseScene(text, "bench.json", "bench", {}));
    world.frame(1.0f / 60);  // start steps
  }
};

void BM_CallOperationByName(benchmark::State& state) {
  Bench b(sceneText(1, 1));
  engine::Behaviour& body = *b.world.find<BenchBody>();
  for (auto _ : state) benchmark::DoNotOptimize(b.world.callByName(body, "Toggle"));
}
BENCHMARK(BM_CallOperationByName);

// 500 objects (50 panels of ten), 50 behaviours with a per-frame step.
void BM_Frame500Objects50Behaviours(benchmark::State& state) {
  Bench b(sceneText(50, 1));
  std::size_t allocations = 0;
  for (auto _ : state) {
    const std::size_t before = bench::allocations();
    b.world.frame(1.0f / 60);
    allocations += bench::allocations() - before;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Frame500Objects50Behaviours);

// The same frame with a control pressed in every frame, showing or hiding a panel, so the
// engine's lists of what is shown are rebuilt each time.
void BM_Frame500Objects50BehavioursWithAPress(benchmark::State& state) {
  Bench b(sceneText(50, 1));
  engine::Behaviour& body = *b.world.find<BenchBody>();
  const engine::OpInfo& toggle = *body.classInfo().op("Toggle");
  std::size_t allocations = 0;
  for (auto _ : state) {
    const std::size_t before = bench::allocations();
    b.world.beginFrame(1.0f / 60);
    b.world.call(body, toggle);
    b.world.endFrame();
    allocations += bench::allocations() - before;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Frame500Objects50BehavioursWithAPress);

// Parsing, checking and making a 500-object scene from its file text.
void BM_LoadSceneFile500Objects(benchmark::State& state) {
  const std::string text = sceneText(50, 1);
  engine::Platform platform;
  Quiet observer;
  engine::World world(platform, observer, nullptr);
  for (auto _ : state) {
    const auto scene = engine::parseScene(text, "bench.json", "bench", {});
    world.replaceScene(*scene);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadSceneFile500Objects)->Unit(benchmark::kMillisecond);

}  // namespace
