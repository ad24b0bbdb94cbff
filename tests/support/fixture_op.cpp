#include "support/fixture_op.hpp"

#include "app/drive/fixture.hpp"
#include "engine/world.hpp"

namespace testing_support {

namespace {
struct Faults : engine::Observer {
  std::vector<std::string> seen;
  void fault(std::string_view in, std::string_view, std::string_view what) override {
    seen.push_back(std::string(in) + ": " + std::string(what));
  }
};
}  // namespace

std::vector<std::string> runFixtureOp(engine::Platform& platform, const char* cls, const char* op) {
  Faults faults;
  engine::World world(platform, faults, nullptr);
  world.replaceScene(drive::buildFixture({engine::Registry::instance().find(cls)}));
  world.frame(0.02f);
  faults.seen.clear();
  engine::Behaviour* b = nullptr;
  world.forEachObject([&](engine::Object& o) {
    if (!b && !o.behaviours().empty()) b = o.behaviours().front().get();
  });
  world.callByName(*b, op);
  return faults.seen;
}

}  // namespace testing_support
