// `load SCENE`: the running app goes to another scene, as a scene changer takes it there.
#include "app/drive/driver.hpp"

namespace drive {
namespace {

// One frame in which the app asks for the scene; the load takes effect at the end of it, with
// what lives across loads kept. Reaches a scene that no control of the content leads to, with
// the app as a launch and the menu left it.
void load(Driver& d, const Args& a) {
  a.expect(1, 1);
  const std::string& name = a.words[1];
  if (!engine::validSceneName(name) || !d.scenes().has(name)) {
    throw DriveError("no scene named \"" + name + "\" in the content");
  }
  d.world();
  d.runFrame(d.dt, [&](engine::World& w) { w.loadScene(name); });
}

const RegisterCommands commands{
    {"load", "load SCENE", &load},
};

}  // namespace
}  // namespace drive
