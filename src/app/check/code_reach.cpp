// What the code reaches by itself, found by running it: each behaviour class in a fixture of
// its own, each of its operations pressed, its press step and the back key, as the driver
// does, with a few seconds for delayed calls to come due.
#include <sstream>

#include "app/check/findings.hpp"
#include "app/drive/driver.hpp"
#include "engine/binding.hpp"

namespace orrery::check {

namespace {
constexpr int kDelayedCallFrames = 300;  // five seconds of the driver's frames
}

CodeReach exploreCode(const Content& content) {
  std::ostringstream out, err;
  drive::Options options;
  options.content = content.dir;
  options.assets = content.assets;
  drive::Driver d(options, out, err);
  CodeReach reach;
  auto run = [&](const engine::ClassInfo& cls, const std::string& step, const std::string& line) {
    try {
      d.execute("fixture " + cls.name);
      // A fixture names its text fields after themselves; a scene link would "load" its own.
      for (const auto& f : cls.fields) {
        if (f.type == engine::FieldType::Text)
          d.execute("field " + cls.name + "." + f.name + " \"\"");
      }
      d.log().take();
      d.execute(line);
      d.execute("frame " + std::to_string(kDelayedCallFrames));
    } catch (const drive::DriveError&) {
      // A class the fixture cannot make, or a step that left no fixture behind (a load).
    }
    for (const auto& e : d.log().take()) {
      const std::string kind = e.value("e", "");
      if (kind == "load") reach.loads.emplace(e.value("scene", ""), cls.name + "." + step);
      if (kind == "call") reach.delayedCalls.insert(e.value("op", ""));
    }
  };
  for (const auto& cls : engine::Registry::instance().classes()) {
    for (const auto& op : cls->ops) run(*cls, op.name, "press " + cls->name + "." + op.name);
    if (cls->onPointerDown) run(*cls, "pointerDown", "pointer-down " + cls->name);
    run(*cls, "update", "key back");
  }
  return reach;
}

}  // namespace orrery::check
