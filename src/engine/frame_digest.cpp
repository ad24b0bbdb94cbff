#include "engine/frame_digest.hpp"

#include "engine/object.hpp"
#include "engine/world.hpp"

namespace engine {

namespace {

void addVec(Digest& d, const glm::vec2& v) {
  d.add(v.x);
  d.add(v.y);
}
void addVec(Digest& d, const Vec3& v) {
  d.add(v.x);
  d.add(v.y);
  d.add(v.z);
}
void addRect(Digest& d, const Rect& r) {
  d.add(r.x);
  d.add(r.y);
  d.add(r.w);
  d.add(r.h);
}

void addObject(Digest& d, const Object& o) {
  // The object itself, so that one object shown in place of another of the same look counts as
  // a change (its controls, hovering and focus differ).
  d.add(&o);
  addVec(d, o.transform.position);
  d.add(o.transform.rotation.w);
  d.add(o.transform.rotation.x);
  d.add(o.transform.rotation.y);
  d.add(o.transform.rotation.z);
  addVec(d, o.transform.scale);
  d.add(o.label.has_value());
  if (o.label) {
    d.add(std::string_view(o.label->text));
    addVec(d, o.label->position);
  }
  if (o.image) d.add(std::string_view(o.image->picture));
  if (o.camera) {
    const Camera& c = *o.camera;
    d.add(c.main);
    d.add(c.orthographic);
    d.add(c.size);
    d.add(c.fov);
    d.add(c.nearClip);
    d.add(c.farClip);
  }
  if (o.model) {
    d.add(std::string_view(o.model->mesh));
    d.add(std::string_view(o.model->material));
  }
  if (o.light) {
    d.add(o.light->kind);
    addVec(d, o.light->color);
    d.add(o.light->intensity);
  }
  if (o.animator && o.animator->enabled && o.animator->length > 0.0f) {
    d.add(std::string_view(o.animator->clip));
    d.add(o.animator->clock);
  }
  if (o.audio) d.add(o.audio->playing);
  if (o.widget) {
    const Widget& w = *o.widget;
    d.add(std::string_view(styleName(w.style)));
    d.add(w.laidOut);
    addRect(d, w.rect);
    addRect(d, w.clip);
    d.add(w.opacity);
    d.add(w.scale);
    d.add(w.textSize);
    d.add(w.align);
    d.add(w.markup);
    d.add(w.contentHeight);
    d.add(w.scrollOffset);
    d.add(w.order);
  }
}

void addBelow(Digest& d, const Object& o) {
  if (!o.active()) return;
  addObject(d, o);
  d.add(o.children().size());
  for (const auto& c : o.children()) addBelow(d, *c);
}

}  // namespace

void addShown(Digest& digest, const World& world) {
  addVec(digest, world.screenSize());
  digest.add(std::string_view(world.sceneName()));
  for (const auto& r : world.roots()) addBelow(digest, *r);
}

}  // namespace engine
