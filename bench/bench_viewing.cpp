// The model views' per-frame costs: a frame of 1,000 spinning bodies with a name label each,
// and the same frame while a model is dragged and the camera pinched. Each shows its
// allocations per frame, which must stay at zero.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "engine/binding.hpp"
#include "engine/world.hpp"

namespace {

struct Quiet : engine::Observer {};

const engine::ClassInfo& cls(const char* name) {
  const engine::ClassInfo* c = engine::Registry::instance().find(name);
  if (!c) throw std::runtime_error(std::string("bench: no class ") + name);
  return *c;
}

engine::SceneDesc::BehaviourDesc behaviour(const char* name) {
  engine::SceneDesc::BehaviourDesc b;
  b.cls = &cls(name);
  return b;
}

// A main camera 60 units back; a canvas of labels; `bodies` spinning bodies on a grid, each
// with a marker above it that carries the body's label and faces the camera. The first body
// also turns when dragged and zooms the camera when pinched; a PinchZoom sits beside it.
engine::SceneDesc scene(int bodies) {
  engine::SceneDesc s;
  s.name = "bench";
  {
    engine::SceneDesc::ObjectDesc camera;
    camera.name = "Camera";
    camera.transform.position = engine::Vec3(0.0f, 0.0f, -60.0f);
    camera.camera = engine::Camera{};
    camera.camera->main = true;
    s.objects.push_back(std::move(camera));
  }
  const std::size_t canvas = s.objects.size();
  s.objects.push_back({});
  s.objects.back().name = "Canvas";
  std::vector<std::size_t> labels;
  for (int i = 0; i < bodies; ++i) {
    engine::SceneDesc::ObjectDesc label;
    label.name = "Label" + std::to_string(i);
    label.parent = canvas;
    label.label = engine::Label{"Body " + std::to_string(i), engine::Vec3(0.0f)};
    labels.push_back(s.objects.size());
    s.objects.push_back(std::move(label));
  }
  for (int i = 0; i < bodies; ++i) {
    const std::size_t body = s.objects.size();
    engine::SceneDesc::ObjectDesc o;
    o.name = "Body" + std::to_string(i);
    o.transform.position =
        engine::Vec3(static_cast<float>(i % 40 - 20) * 2.0f, static_cast<float>(i / 40 - 12) * 2.0f,
                     static_cast<float>(i % 7));
    o.collider = engine::Collider{};
    const char* spins[] = {"EarthRotation", "MercuryRotate", "OnlyRotation", "RotationReverse"};
    o.behaviours.push_back(behaviour(spins[i % 4]));
    if (i == 0) {
      o.behaviours.push_back(behaviour("RotatioinManual"));
      o.behaviours.push_back(behaviour("ClampedPinchZoom"));
      o.behaviours.push_back(behaviour("PinchZoom"));
    }
    s.objects.push_back(std::move(o));

    engine::SceneDesc::ObjectDesc marker;
    marker.name = "Marker";
    marker.parent = body;
    marker.transform.position = engine::Vec3(0.0f, 1.2f, 0.0f);
    auto naming = behaviour("NamingObjects");
    naming.slots.emplace_back(naming.cls->slot("LabeledName"), labels[static_cast<std::size_t>(i)]);
    naming.fields.emplace_back(naming.cls->field("lookAtPoint"), engine::Vec3(0.0f, 0.0f, -60.0f));
    marker.behaviours.push_back(std::move(naming));
    s.objects.push_back(std::move(marker));
  }
  return s;
}

struct Bench {
  engine::Platform platform;
  Quiet observer;
  engine::World world{platform, observer, nullptr};
  explicit Bench(int bodies) {
    world.replaceScene(scene(bodies));
    world.frame(1.0f / 60);  // start steps, and the frame steps' scratch space
  }
};

void report(benchmark::State& state, std::size_t allocations) {
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_Frame1000SpinningLabelledBodies(benchmark::State& state) {
  Bench b(1000);
  std::size_t allocations = 0;
  for (auto _ : state) {
    const std::size_t before = bench::allocations();
    b.world.frame(1.0f / 60);
    allocations += bench::allocations() - before;
  }
  report(state, allocations);
}
BENCHMARK(BM_Frame1000SpinningLabelledBodies)->Unit(benchmark::kMicrosecond);

// The same frame with the first body held and dragged by the mouse and two fingers pinching
// (the first touch stays stationary, so the press stays the mouse's).
void BM_Frame1000BodiesDraggedAndPinched(benchmark::State& state) {
  Bench b(1000);
  engine::Object& first = *b.world.findPath("/Body0");
  std::vector<engine::Touch> touches(2);
  touches[0].phase = engine::Touch::Phase::Stationary;
  touches[0].position = glm::vec2(600.0f, 360.0f);
  touches[1].phase = engine::Touch::Phase::Moved;
  std::size_t allocations = 0;
  float spread = 1.0f;
  engine::Input& in = b.world.input();
  in.pointerDown = true;
  in.pointerHeld = true;
  in.pressedObject = engine::Ref<engine::Object>(first.shared_from_this());
  in.touches = touches;  // the press begins, and the touch list takes its room
  b.world.frame(1.0f / 60);
  for (auto _ : state) {
    spread = -spread;  // in and out, so the camera stays about where it was
    touches[1].position = glm::vec2(700.0f + 20.0f * spread, 360.0f);
    touches[1].delta = glm::vec2(20.0f * spread, 0.0f);
    const std::size_t before = bench::allocations();
    in.touches = touches;
    in.mouseX = 3.0f;
    in.mouseY = -2.0f;
    b.world.frame(1.0f / 60);
    allocations += bench::allocations() - before;
  }
  report(state, allocations);
}
BENCHMARK(BM_Frame1000BodiesDraggedAndPinched)->Unit(benchmark::kMicrosecond);

}  // namespace
