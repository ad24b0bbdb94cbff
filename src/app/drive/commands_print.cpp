// Printing commands: each prints one JSON line.
#include "app/drive/driver.hpp"
#include "engine/binding.hpp"

namespace drive {
namespace {

void state(Driver& d, const Args& a) {
  a.expect(1, 1);
  engine::Behaviour& b = d.behaviour(a.words[1]);
  Json slots = Json::object();
  for (const auto& s : b.classInfo().slots) {
    if (!s.referencesObject()) continue;
    const engine::Object* o = s.slot(b).object();
    slots[s.name] = o ? Json(o->active()) : Json(nullptr);
  }
  d.print(Json{{"state", a.words[1]}, {"slots", slots}});
}

void events(Driver& d, const Args& a) {
  a.expect(0, 0);
  Json list = Json::array();
  for (auto& e : d.log().take()) list.push_back(std::move(e));
  d.print(Json{{"events", list}});
}

void scene(Driver& d, const Args& a) {
  a.expect(0, 0);
  d.print(Json{{"scene", d.world().sceneName()}});
}

void objects(Driver& d, const Args& a) {
  a.expect(0, 0);
  Json list = Json::array();
  d.world().forEachObject([&](engine::Object& o) {
    list.push_back(Json{{"path", o.path()}, {"active", o.active()}, {"shown", o.shown()}});
  });
  d.print(Json{{"objects", list}});
}

void controls(Driver& d, const Args& a) {
  a.expect(0, 0);
  Json list = Json::array();
  d.world().forEachObject([&](engine::Object& o) {
    if (!o.button) return;
    Json targets = Json::array();
    for (const auto& t : o.button->targets) targets.push_back(t.op->owner->name + "." + t.op->name);
    list.push_back(Json{{"path", o.path()},
                        {"text", o.label ? o.label->text : std::string()},
                        {"targets", targets},
                        {"shown", o.shown()}});
  });
  d.print(Json{{"controls", list}});
}

void settings(Driver& d, const Args& a) {
  a.expect(0, 0);
  Json values = Json::object();
  for (const auto& [k, v] : d.settings().values()) values[k] = v;
  d.print(Json{{"settings", values}});
}

void volume(Driver& d, const Args& a) {
  a.expect(0, 0);
  d.world();
  d.print(Json{{"volume", d.audio().volume()}});
}

void music(Driver& d, const Args& a) {
  a.expect(0, 0);
  Json holder = nullptr;
  d.world().forEachObject([&](engine::Object& o) {
    if (holder.is_null() && o.survivesLoads() && o.audio) holder = o.path();
  });
  d.print(Json{{"music", Json{{"holder", holder}, {"starts", d.musicStarts}}}});
}

void image(Driver& d, const Args& a) {
  a.expect(1, 1);
  engine::Object& o = d.object(a.words[1]);
  if (!o.image) throw DriveError("\"" + a.words[1] + "\" has no image");
  d.print(Json{{"image", a.words[1]}, {"picture", o.image->picture}});
}

const RegisterCommands commands{
    {"state", "state CLASS", &state},    {"events", "events", &events},
    {"scene", "scene", &scene},          {"objects", "objects", &objects},
    {"controls", "controls", &controls}, {"settings", "settings", &settings},
    {"volume", "volume", &volume},       {"music", "music", &music},
    {"image", "image REF", &image},
};

}  // namespace
}  // namespace drive
