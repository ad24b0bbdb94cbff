// Starting runs and asking what a class declares.
#include "app/drive/driver.hpp"
#include "app/drive/fixture.hpp"

namespace drive {
namespace {

void start(Driver& d, const Args& a) {
  a.expect(1, 1);
  const std::string& name = a.words[1];
  if (!engine::validSceneName(name) || !d.scenes().has(name)) {
    throw DriveError("no scene named \"" + name + "\" in the content");
  }
  std::shared_ptr<const engine::SceneDesc> scene;
  try {
    scene = d.scenes().load(name);
  } catch (const engine::SceneFileError& e) {
    throw DriveError(e.what());
  } catch (const std::exception& e) {
    // The loader reports its faults as SceneFileError; anything else still ends the line.
    throw DriveError("cannot load scene \"" + name + "\": " + e.what());
  }
  d.newRun(*scene);
}

void fixture(Driver& d, const Args& a) {
  a.expect(1, 64);
  std::vector<const engine::ClassInfo*> classes;
  for (std::size_t i = 1; i < a.size(); ++i) classes.push_back(&d.classNamed(a.words[i]));
  d.newRun(buildFixture(classes));
}

void add(Driver& d, const Args& a) {
  a.expect(1, 2);
  const engine::ClassInfo& cls = d.classNamed(a.words[1]);
  const bool hidden = a.has(2);
  if (hidden && a.words[2] != "hidden") throw DriveError("usage: add CLASS [hidden]");
  engine::World& w = d.world();
  std::string name = cls.name;
  for (int k = 1; w.findPath("/" + name); ++k) name = cls.name + "#" + std::to_string(k);
  w.addToScene(buildHost(cls, name, hidden));
}

void describe(Driver& d, const Args& a) {
  a.expect(1, 1);
  const engine::ClassInfo& cls = d.classNamed(a.words[1]);
  Json slots = Json::array(), fields = Json::array(), ops = Json::array();
  for (const auto& s : cls.slots) slots.push_back(s.name);
  for (const auto& f : cls.fields) fields.push_back(f.name);
  for (const auto& o : cls.ops) ops.push_back(o.name);
  d.print(Json{{"describe", cls.name}, {"slots", slots}, {"fields", fields}, {"ops", ops}});
}

const RegisterCommands commands{
    {"start", "start SCENE", &start},
    {"fixture", "fixture CLASS [CLASS ...]", &fixture},
    {"add", "add CLASS [hidden]", &add},
    {"describe", "describe CLASS", &describe},
};

}  // namespace
}  // namespace drive
