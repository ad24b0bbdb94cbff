// Commands that run frames.
#include <cmath>

#include "app/drive/driver.hpp"
#include "engine/binding.hpp"

namespace drive {
namespace {

void setDt(Driver& d, const Args& a) {
  a.expect(1, 1);
  const float dt = a.number(1, "SECONDS");
  if (dt < 0.0f) throw DriveError("dt: SECONDS cannot be negative");
  // -0 passes the test above; kept as it is, a time divided by it is an infinity below zero.
  d.dt = std::fabs(dt);
}

void frame(Driver& d, const Args& a) {
  a.expect(0, 2);
  const int n = a.has(1) ? a.frames(1, "N") : 1;
  const float dt = a.has(2) ? a.number(2, "DT") : d.dt;
  if (dt < 0.0f) throw DriveError("frame: DT cannot be negative");
  d.world();
  for (int i = 0; i < n; ++i) d.runFrame(std::fabs(dt));
}

void press(Driver& d, const Args& a) {
  a.expect(1, 1);
  const std::string& ref = a.words[1];
  const auto dot = ref.find('.');
  if (dot == std::string::npos) throw DriveError("press needs CLASS.OP, not \"" + ref + "\"");
  engine::Behaviour& b = d.behaviour(ref.substr(0, dot));
  const engine::OpInfo* op = b.classInfo().op(ref.substr(dot + 1));
  if (!op)
    throw DriveError(b.classInfo().name + " has no operation \"" + ref.substr(dot + 1) + "\"");
  // The behaviour stays alive through the frame: loads and removals come at its end.
  engine::Behaviour* target = &b;
  d.runFrame(d.dt, [&](engine::World& w) { w.call(*target, *op); });
}

void click(Driver& d, const Args& a) {
  a.expect(1, 1);
  engine::Object& o = d.object(a.words[1]);
  if (!o.button) throw DriveError("\"" + a.words[1] + "\" is not a control");
  const std::string path = o.path();
  if (!o.shown()) {
    d.log().add(Json{{"e", "ignored"}, {"control", a.words[1]}});
    d.runFrame(d.dt);
    return;
  }
  d.runFrame(d.dt, [&](engine::World& w) {
    if (engine::Object* control = w.findPath(path)) w.press(*control);
  });
}

void key(Driver& d, const Args& a) {
  a.expect(1, 2);
  if (a.words[1] != "back") throw DriveError("key: the only key is \"back\"");
  const int n = a.has(2) ? a.frames(2, "N") : 1;
  engine::World& w = d.world();
  for (int i = 0; i < n; ++i) {
    w.input().backDown = i == 0;
    w.input().backHeld = true;
    d.runFrame(d.dt);
  }
  d.world().input().backHeld = false;
}

const RegisterCommands commands{
    {"dt", "dt SECONDS", &setDt},        {"frame", "frame [N] [DT]", &frame},
    {"press", "press CLASS.OP", &press}, {"click", "click PATH", &click},
    {"key", "key back [N]", &key},
};

}  // namespace
}  // namespace drive
