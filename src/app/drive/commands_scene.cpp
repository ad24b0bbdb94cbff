// Changing the scene or the platform, for tests and fault injection. None runs a frame.
#include "app/drive/driver.hpp"
#include "engine/binding.hpp"

namespace drive {
namespace {

void set(Driver& d, const Args& a) {
  a.expect(2, 2);
  const std::string& state = a.words[2];
  if (state != "on" && state != "off") throw DriveError("usage: set REF on|off");
  d.object(a.words[1]).setActive(state == "on");
}

void clear(Driver& d, const Args& a) {
  a.expect(1, 1);
  const auto [b, s] = d.slot(a.words[1]);
  if (s->kind == engine::SlotKind::Picture)
    engine::PictureAccess::fill(s->picture(*b), "");
  else
    engine::SlotAccess::clear(s->slot(*b));
}

void destroy(Driver& d, const Args& a) {
  a.expect(1, 1);
  d.world().destroyNow(d.object(a.words[1]));
}

void strip(Driver& d, const Args& a) {
  a.expect(2, 2);
  engine::Object& o = d.object(a.words[1]);
  const std::string& part = a.words[2];
  if (part == "animator")
    o.animator.reset();
  else if (part == "image")
    o.image.reset();
  else if (part == "label")
    o.label.reset();
  else if (part == "collider")
    o.collider.reset();
  else if (part == "camera")
    o.camera.reset();
  else if (part == "audio")
    o.audio.reset();
  else if (part == "button")
    o.button.reset();
  else if (part == "model")
    o.model.reset();
  else if (part == "light")
    o.light.reset();
  else
    throw DriveError("strip: no part \"" + part +
                     "\" (animator, image, label, collider, camera, audio)");
}

void field(Driver& d, const Args& a) {
  a.expect(2, 4);
  const std::string& ref = a.words[1];
  const auto dot = ref.find('.');
  if (dot == std::string::npos) throw DriveError("field needs CLASS.NAME, not \"" + ref + "\"");
  engine::Behaviour& b = d.behaviour(ref.substr(0, dot));
  const std::string name = ref.substr(dot + 1);
  const engine::FieldInfo* f = b.classInfo().field(name);
  if (!f)
    throw DriveError(b.classInfo().name + " has no field \"" + name +
                     "\" that the content can set");
  void* p = f->access(b);
  switch (f->type) {
    case engine::FieldType::Number:
      if (a.size() != 3) throw DriveError("field " + ref + " takes one number");
      *static_cast<float*>(p) = a.number(2, "VALUE");
      break;
    case engine::FieldType::Point:
      if (a.size() != 5) throw DriveError("field " + ref + " takes three numbers");
      *static_cast<engine::Vec3*>(p) =
          engine::Vec3(a.number(2, "X"), a.number(3, "Y"), a.number(4, "Z"));
      break;
    case engine::FieldType::Text:
      if (a.size() != 3) throw DriveError("field " + ref + " takes one text");
      *static_cast<std::string*>(p) = a.words[2];
      break;
  }
}

void ads(Driver& d, const Args& a) {
  a.expect(2, 2);
  const std::string& which = a.words[1];
  const std::string& state = a.words[2];
  if (state != "ready" && state != "unready")
    throw DriveError("usage: ads primary|secondary ready|unready");
  if (which == "primary")
    d.adPrimary.ready = state == "ready";
  else if (which == "secondary")
    d.adSecondary.ready = state == "ready";
  else
    throw DriveError("usage: ads primary|secondary ready|unready");
}

void card(Driver& d, const Args& a) {
  a.expect(1, 1);
  d.world();  // a run to show it in
  platform::HouseAds* cards = d.houseCards();
  if (!cards) throw DriveError("card: the window shows its cards on its own schedule");
  const std::string& topic = a.words[1];
  if (topic == "none") {
    cards->close();
    return;
  }
  if (!cards->showTopic(topic)) {
    std::string topics;
    for (const auto& c : platform::houseCards()) topics += (topics.empty() ? "" : ", ") + c.topic;
    throw DriveError("card: no card for \"" + topic + "\"; the topics are " + topics);
  }
}

void setting(Driver& d, const Args& a) {
  a.expect(2, 2);
  const std::string& key = a.text(1, "KEY");
  const std::string& v = a.words[2];
  std::size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(v, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != v.size() || value < INT32_MIN || value > INT32_MAX) {
    throw DriveError("setting: VALUE must be an integer, not \"" + v + "\"");
  }
  d.settings().setInt(key, static_cast<int>(value));
}

const RegisterCommands commands{
    {"set", "set REF on|off", &set},
    {"clear", "clear CLASS.slot", &clear},
    {"destroy", "destroy REF", &destroy},
    {"strip", "strip REF PART", &strip},
    {"field", "field CLASS.NAME VALUE [VALUE ...]", &field},
    {"ads", "ads primary|secondary ready|unready", &ads},
    {"card", "card TOPIC|none", &card},
    {"setting", "setting KEY VALUE", &setting},
};

}  // namespace
}  // namespace drive
