#include "app/drive/fixture.hpp"

#include <map>

namespace drive {

namespace {

constexpr int kMaxDepth = 4;  // behaviour slots nest; a class that names itself stops here

// Adds a host object carrying `cls` and, as its children, the objects its slots need.
std::size_t addHost(engine::SceneDesc& scene, const engine::ClassInfo& cls, std::string name,
                    std::optional<std::size_t> parent, int depth) {
  const std::size_t host = scene.objects.size();
  {
    engine::SceneDesc::ObjectDesc o;
    o.name = std::move(name);
    o.parent = parent;
    if (cls.name == "MusicOnOff") o.audio = engine::AudioSource{"music", true, true, false};
    scene.objects.push_back(std::move(o));
  }
  engine::SceneDesc::BehaviourDesc b;
  b.cls = &cls;
  for (const auto& f : cls.fields) {
    if (f.type == engine::FieldType::Text) b.fields.emplace_back(&f, f.name);
  }
  for (const auto& s : cls.slots) {
    if (s.kind == engine::SlotKind::Picture) {
      b.slots.emplace_back(&s, s.name);
      continue;
    }
    if (s.kind == engine::SlotKind::Behaviour) {
      const engine::ClassInfo* target = s.target();
      if (!target || depth >= kMaxDepth) continue;
      const std::size_t child = addHost(scene, *target, s.name, host, depth + 1);
      b.slots.emplace_back(&s, child);
      continue;
    }
    engine::SceneDesc::ObjectDesc o;
    o.name = s.name;
    o.parent = host;
    switch (s.kind) {
      case engine::SlotKind::Label:
        o.label = engine::Label{s.name, engine::Vec3(0.0f)};
        break;
      case engine::SlotKind::Button:
        o.button.emplace();
        o.image = engine::Image{s.name};
        break;
      case engine::SlotKind::Animator:
        o.animator.emplace();
        break;
      default:
        break;
    }
    b.slots.emplace_back(&s, scene.objects.size());
    scene.objects.push_back(std::move(o));
  }
  scene.objects[host].behaviours.push_back(std::move(b));
  return host;
}

}  // namespace

engine::SceneDesc buildHost(const engine::ClassInfo& cls, const std::string& hostName,
                            bool hidden) {
  engine::SceneDesc scene;
  const std::size_t host = addHost(scene, cls, hostName, std::nullopt, 0);
  scene.objects[host].collider = engine::Collider{};
  scene.objects[host].collider->radius = 1.0f;
  scene.objects[host].active = !hidden;
  return scene;
}

engine::SceneDesc buildFixture(const std::vector<const engine::ClassInfo*>& classes) {
  engine::SceneDesc scene;
  scene.name = "fixture";
  std::map<std::string, int> seen;
  for (const engine::ClassInfo* cls : classes) {
    const int n = seen[cls->name]++;
    const std::string name = n == 0 ? cls->name : cls->name + "#" + std::to_string(n);
    const std::size_t host = addHost(scene, *cls, name, std::nullopt, 0);
    scene.objects[host].collider = engine::Collider{};
    scene.objects[host].collider->radius = 1.0f;
  }
  engine::SceneDesc::ObjectDesc camera;
  camera.name = "camera";
  camera.camera = engine::Camera{};
  camera.camera->main = true;
  camera.camera->fov = 60.0f;
  camera.camera->size = 5.0f;
  scene.objects.push_back(std::move(camera));
  return scene;
}

}  // namespace drive
