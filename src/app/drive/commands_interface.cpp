// The interface layout as the driver sees it, scrolling, waiting, and what a window host adds.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/drive/driver.hpp"
#include "engine/layout.hpp"
#include "platform/common/process_memory.hpp"

namespace drive {
namespace {

Json rect(const engine::Rect& r) {
  return Json::array({r.x, r.y, r.w, r.h});
}

// `layout` → {"layout":[{"path","rect":[x,y,w,h],"clip":[...],"style","control","opacity"}]}:
// every shown interface object, back to front; a control's touch area ("hit") and a text's
// size in pixels ("textSize") too.
void layout(Driver& d, const Args& a) {
  a.expect(0, 0);
  d.layout();
  Json list = Json::array();
  for (engine::Object* o : engine::interfaceObjects(d.world())) {
    const engine::Widget& w = *o->widget;
    Json e{{"path", o->path()},
           {"rect", rect(w.rect)},
           {"clip", rect(w.clip)},
           {"style", engine::styleName(w.style)},
           {"control", o->button.has_value()},
           {"opacity", w.opacity}};
    if (w.scrollRoom > 0.0f) e["scroll"] = Json::array({w.scrollOffset, w.scrollRoom});
    if (o->button) e["hit"] = rect(w.hit);
    if (o->label && !o->label->text.empty()) e["textSize"] = w.textSize * w.scale;
    list.push_back(std::move(e));
  }
  d.print(Json{{"layout", std::move(list)}});
}

// `scroll REF PIXELS`: scrolls a scroll view, as a wheel or a drag over it would. Runs no frame.
void scroll(Driver& d, const Args& a) {
  a.expect(2, 2);
  engine::Object& o = d.object(a.words[1]);
  const float px = a.number(2, "PIXELS");
  if (!o.widget || !o.widget->placement(engine::screenShape(d.world())).scroll) {
    throw DriveError("scroll: \"" + a.words[1] + "\" is not a scroll view");
  }
  d.layout();
  engine::scrollBy(o, px * o.widget->scale);
}

// `wait SECONDS`: frames of the driver's frame time until that much time has passed.
void wait(Driver& d, const Args& a) {
  a.expect(1, 1);
  const float seconds = a.number(1, "SECONDS");
  if (seconds < 0.0f || seconds > 3600.0f) throw DriveError("wait: SECONDS is from 0 to 3600");
  // With no frame time, or one so short that the frames would not fit a count, the wait would
  // never end; a frame time of -0 would make the count an infinity below zero.
  const float count = std::ceil(seconds / d.dt);
  if (seconds > 0.0f && !(count >= 1.0f && count <= 1e7f)) {
    throw DriveError("wait: the frame time is too short");
  }
  const int frames = seconds > 0.0f ? static_cast<int>(count) : 0;
  d.world();
  for (int i = 0; i < frames; ++i) d.runFrame(d.dt);
}

// `screenshot PATH.png`: what the window shows now. Only against a window.
void screenshot(Driver& d, const Args& a) {
  a.expect(1, 1);
  if (!d.host()) throw DriveError("screenshot: needs a window (orrery --script FILE)");
  std::string error;
  if (!d.host()->screenshot(a.words[1], error)) throw DriveError("screenshot: " + error);
}

// `contact-sheet PATH.png`: every screenshot taken so far, in one image. Only against a window.
void contactSheet(Driver& d, const Args& a) {
  a.expect(1, 1);
  if (!d.host()) throw DriveError("contact-sheet: needs a window (orrery --script FILE)");
  std::string error;
  if (!d.host()->contactSheet(a.words[1], error)) throw DriveError("contact-sheet: " + error);
}

// `timing` → {"timing":{...}}: against a window, the frames shown since the last `timing` (count,
// mean, 95th percentile and longest time between two presented frames, in milliseconds), the
// time from the start of the process to its first presented frame, and the time from the
// start of the frame whose press loaded a scene to the new scene's first presented frame, and
// the scale of the drawable's resolution the scene is drawn at now (sceneScale, 1 in full).
void timing(Driver& d, const Args& a) {
  a.expect(0, 0);
  if (!d.host()) throw DriveError("timing: needs a window (orrery --script FILE)");
  d.print(Json{{"timing", d.host()->timing()}});
}

// `house-card` → {"houseCard":{"topic":"...","title":"...","text":"...","closeShown":b}}: the
// house card the window shows now, as the reader reads it, or {"houseCard":null}. Only against
// a window.
void houseCard(Driver& d, const Args& a) {
  a.expect(0, 0);
  if (!d.host()) throw DriveError("house-card: needs a window (orrery --script FILE)");
  d.print(Json{{"houseCard", d.host()->houseCard()}});
}

// `memory` → {"memory":{"residentKb":N,"peakKb":N}}: the process's resident memory now and at
// its peak.
void memory(Driver& d, const Args& a) {
  a.expect(0, 0);
  d.print(Json{{"memory", Json{{"residentKb", platform::residentKb()},
                               {"peakKb", platform::peakResidentKb()}}}});
}

const RegisterCommands registered{
    {"timing", "timing", &timing},   {"house-card", "house-card", &houseCard},
    {"memory", "memory", &memory},   {"contact-sheet", "contact-sheet PATH.png", &contactSheet},
    {"layout", "layout", &layout},   {"scroll", "scroll REF PIXELS", &scroll},
    {"wait", "wait SECONDS", &wait}, {"screenshot", "screenshot PATH.png", &screenshot},
};

}  // namespace
}  // namespace drive
