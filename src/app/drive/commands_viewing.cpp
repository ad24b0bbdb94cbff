// Pointer, touch, screen and camera commands, and the transforms and labels they move.
#include "app/drive/driver.hpp"
#include "engine/binding.hpp"

namespace drive {
namespace {

// A press that begins on the host of CLASS in this frame and ends after it.
void pointerDown(Driver& d, const Args& a) {
  a.expect(1, 1);
  engine::Object& host = d.behaviour(a.words[1]).host();
  engine::Input& in = d.world().input();
  in.pointerDown = true;
  in.pointerHeld = true;
  in.pressedObject = engine::Ref<engine::Object>(host.shared_from_this());
  d.runFrame(d.dt);
  d.world().input().pointerHeld = false;
}

const RegisterCommands commands{
    {"pointer-down", "pointer-down CLASS", &pointerDown},
};

}  // namespace
}  // namespace drive
