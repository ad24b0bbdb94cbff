#include "probe.hpp"

#include <stdexcept>

namespace probe {

namespace {
const bool registered = engine::registerClass<Probe>() && engine::registerClass<BackCounter>() &&
                        engine::registerClass<Keeper>() && engine::registerClass<Stepper>();
}

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

void Probe::ShowAll() {
  engine::show({&a, &b, &c, &d});
}

void Probe::LoadThenShowA() {
  world().loadScene("Other");
  engine::show(a);
}

void Probe::Later() {
  invoke("Mark", 0.5f);
}
void Probe::Mark() {
  journal().push_back("Probe.Mark");
}
void Probe::Throw() {
  throw std::runtime_error("something unexpected");
}
void Probe::Hidden() {
  journal().push_back("Probe.Hidden");
}
void Probe::create() {
  journal().push_back("Probe.create");
}
void Probe::start() {
  journal().push_back("Probe.start");
}
void Probe::update() {
  journal().push_back("Probe.update");
}

void BackCounter::update() {
  if (world().input().backDown) journal().push_back("back");
}

void Stepper::update() {
  journal().push_back("Stepper.update " + note);
  if (note == "hide") engine::hide(target);
  if (note == "fail") throw engine::Fault("failed on purpose");
}

void Keeper::create() {
  world().keepAcrossLoads(host());
}

}  // namespace probe
