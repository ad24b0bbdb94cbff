// Pointer, touch, screen and camera commands, and the transforms and labels they move.
#include <algorithm>
#include <cmath>

#include "app/drive/driver.hpp"
#include "engine/binding.hpp"
#include "engine/layout.hpp"
#include "engine/transform.hpp"

namespace drive {
namespace {

Json vec(engine::Vec3 v) {
  return Json::array({v.x, v.y, v.z});
}
Json quat(engine::Quat q) {
  return Json::array({q.x, q.y, q.z, q.w});
}

engine::Object& mainCamera(Driver& d, const char* command) {
  engine::Object* camera = d.world().mainCamera();
  if (!camera) throw DriveError(std::string(command) + ": the scene has no main camera");
  return *camera;
}

// A press held for `frames` frames with the pointer axes at (dx, dy) in each, landing on
// `target` (or, when empty, on what lies under `at`); it ends after them.
void holdPress(Driver& d, const engine::Ref<engine::Object>& target, glm::vec2 at, int frames,
               float dx, float dy) {
  for (int i = 0; i < frames; ++i) {
    engine::Input& in = d.world().input();
    in.pointerDown = i == 0;
    in.pointerHeld = true;
    in.pointer = at;
    in.mouseX = dx;
    in.mouseY = dy;
    if (i == 0) in.pressedObject = target;
    d.runFrame(d.dt);
  }
  d.world().input().pointerHeld = false;
}

engine::Ref<engine::Object> hostOf(Driver& d, const std::string& ref) {
  return engine::Ref<engine::Object>(d.behaviour(ref).host().shared_from_this());
}

void pointerDown(Driver& d, const Args& a) {
  a.expect(1, 1);
  holdPress(d, hostOf(d, a.words[1]), glm::vec2(0.0f), 1, 0.0f, 0.0f);
}

void drag(Driver& d, const Args& a) {
  a.expect(3, 4);
  const float dx = a.number(2, "DX");
  const float dy = a.number(3, "DY");
  const int frames = a.has(4) ? a.frames(4, "N") : 1;
  const auto target = hostOf(d, a.words[1]);
  holdPress(d, target, glm::vec2(0.0f), frames, dx, dy);
}

void pressAt(Driver& d, const Args& a) {
  a.expect(2, 5);
  if (a.size() == 5) throw DriveError("usage: press-at X Y [N] [DX DY]");
  const glm::vec2 at(a.number(1, "X"), a.number(2, "Y"));
  const int frames = a.has(3) ? a.frames(3, "N") : 1;
  const float dx = a.has(4) ? a.number(4, "DX") : 0.0f;
  const float dy = a.has(5) ? a.number(5, "DY") : 0.0f;
  d.world();
  // The interface lies over the models: a press on a shown control presses it, as the reader's
  // finger would, and a press on a panel stops there.
  if (engine::Object* hit = engine::interfaceHit(d.world(), at); hit && hit->button) {
    const engine::Ref<engine::Object> control(hit->shared_from_this());
    d.runFrame(d.dt, [&](engine::World& w) {
      if (engine::Object* c = control.get()) w.press(*c);
    });
    if (frames > 1) holdPress(d, {}, at, frames - 1, dx, dy);
    return;
  }
  holdPress(d, {}, at, frames, dx, dy);
}

void touch(Driver& d, const Args& a) {
  a.expect(6, 6);
  engine::Touch t;
  t.id = a.count(1, "I");
  const std::string& phase = a.words[2];
  if (phase == "began")
    t.phase = engine::Touch::Phase::Began;
  else if (phase == "moved")
    t.phase = engine::Touch::Phase::Moved;
  else if (phase == "stationary")
    t.phase = engine::Touch::Phase::Stationary;
  else if (phase == "ended")
    t.phase = engine::Touch::Phase::Ended;
  else
    throw DriveError("touch: PHASE is began, moved, stationary or ended, not \"" + phase + "\"");
  t.position = glm::vec2(a.number(3, "X"), a.number(4, "Y"));
  t.delta = glm::vec2(a.number(5, "DX"), a.number(6, "DY"));
  auto& touches = d.pendingTouches;
  const auto at = std::lower_bound(touches.begin(), touches.end(), t.id,
                                   [](const engine::Touch& x, int id) { return x.id < id; });
  if (at != touches.end() && at->id == t.id) {
    throw DriveError("touch: touch " + std::to_string(t.id) + " is already given for this frame");
  }
  touches.insert(at, t);
}

void screen(Driver& d, const Args& a) {
  a.expect(2, 3);
  const int w = a.count(1, "W");
  const int h = a.count(2, "H");
  if (w == 0 || h == 0) throw DriveError("screen: W and H must be at least 1 pixel");
  float ratio = 1.0f;
  if (a.size() > 3) {
    ratio = a.number(3, "RATIO");
    if (!(ratio >= 0.25f && ratio <= 8.0f))
      throw DriveError("screen: RATIO must be from 0.25 to 8 pixels per dp");
  }
  d.screenWidth = w;
  d.screenHeight = h;
  d.pixelRatio = ratio;
}

void camera(Driver& d, const Args& a) {
  a.expect(0, 4);
  if (a.size() == 1) {
    const engine::Object* o = d.world().mainCamera();
    if (!o) {
      d.print(Json{{"camera", nullptr}});
      return;
    }
    const engine::Camera& c = *o->camera;
    d.print(Json{{"camera", Json{{"orthographic", c.orthographic},
                                 {"size", c.size},
                                 {"fov", c.fov},
                                 {"position", vec(engine::worldPosition(*o))},
                                 {"rotation", quat(engine::worldRotation(*o))}}}});
    return;
  }
  const std::string& what = a.words[1];
  if (what == "ortho" && a.size() == 3) {
    const float size = a.number(2, "SIZE");
    engine::Camera& c = *mainCamera(d, "camera").camera;
    c.orthographic = true;
    c.size = size;
  } else if (what == "perspective" && a.size() == 3) {
    const float fov = a.number(2, "FOV");
    engine::Camera& c = *mainCamera(d, "camera").camera;
    c.orthographic = false;
    c.fov = fov;
  } else if (what == "at" && a.size() == 5) {
    const engine::Vec3 p(a.number(2, "X"), a.number(3, "Y"), a.number(4, "Z"));
    engine::setWorldPosition(mainCamera(d, "camera"), p);
  } else {
    throw DriveError(
        "usage: camera · camera ortho SIZE · camera perspective FOV · camera at X Y Z");
  }
}

void place(Driver& d, const Args& a) {
  a.expect(4, 8);
  if (a.size() != 5 && a.size() != 9) throw DriveError("usage: place REF X Y Z [QX QY QZ QW]");
  engine::Object& o = d.object(a.words[1]);
  const engine::Vec3 p(a.number(2, "X"), a.number(3, "Y"), a.number(4, "Z"));
  if (a.size() == 9) {
    const engine::Quat q(a.number(8, "QW"), a.number(5, "QX"), a.number(6, "QY"),
                         a.number(7, "QZ"));
    const float length = glm::length(q);
    if (!(length > 1e-6f) || !std::isfinite(length)) {
      throw DriveError("place: the rotation (QX QY QZ QW) must be a unit quaternion");
    }
    engine::setWorldRotation(o, q / length);
  }
  engine::setWorldPosition(o, p);
}

void transform(Driver& d, const Args& a) {
  a.expect(1, 1);
  const engine::Object& o = d.object(a.words[1]);
  d.print(Json{{"transform", a.words[1]},
               {"position", vec(engine::worldPosition(o))},
               {"rotation", quat(engine::worldRotation(o))},
               {"right", vec(engine::ownRight(o))},
               {"up", vec(engine::ownUp(o))},
               {"forward", vec(engine::ownForward(o))}});
}

void label(Driver& d, const Args& a) {
  a.expect(1, 1);
  const engine::Object& o = d.object(a.words[1]);
  if (!o.label) throw DriveError("\"" + a.words[1] + "\" has no text label");
  d.print(Json{{"label", a.words[1]}, {"position", vec(o.label->position)}});
}

const RegisterCommands commands{
    {"pointer-down", "pointer-down CLASS", &pointerDown},
    {"drag", "drag CLASS DX DY [N]", &drag},
    {"press-at", "press-at X Y [N] [DX DY]", &pressAt},
    {"touch", "touch I PHASE X Y DX DY", &touch},
    {"screen", "screen W H [RATIO]", &screen},
    {"camera", "camera · camera ortho SIZE · camera perspective FOV · camera at X Y Z", &camera},
    {"place", "place REF X Y Z [QX QY QZ QW]", &place},
    {"transform", "transform REF", &transform},
    {"label", "label REF", &label},
};

}  // namespace
}  // namespace drive
