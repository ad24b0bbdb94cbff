/*
 * Turns one operation press into a driver script and the driver's output into an OpRun that tests
 * can compare. A test usually builds its start state with alternating, wraps it with startingFrom,
 * calls pressFrom, and passes applied's result and the state afterwards to differences. The OpRun
 * methods read nothing but the recorded events, so they work even when no state was printed.
 */
#include "solar_moons/screen_run.hpp"

#include <set>
#include <sstream>

namespace solar_moons {

namespace {
std::string word(const std::optional<bool>& s) {
  if (!s) return "empty";
  return *s ? "shown" : "hidden";
}
}  // namespace

int OpRun::adTriggers() const {
  int n = 0;
  // Writing i + 1 < size keeps an empty list from wrapping round, as size() - 1 would. The events
  // load, loadInterstitial, isInterstitialReady count once, at i = 1.
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    if (events[i].value("call", "") == "primary.loadInterstitial" &&
        events[i + 1].value("call", "") == "primary.isInterstitialReady") {
      ++n;
    }
  }
  return n;
}

std::vector<std::string> OpRun::loads() const {
  std::vector<std::string> out;
  for (const Json& e : testing_support::ofKind(events, "load")) out.push_back(e["scene"]);
  return out;
}

std::vector<std::string> OpRun::loadedScenes() const {
  std::vector<std::string> out;
  for (const Json& e : testing_support::ofKind(events, "loaded")) out.push_back(e["scene"]);
  return out;
}

std::vector<Json> OpRun::faults() const {
  return testing_support::ofKind(events, "fault");
}

OpSetup startingFrom(SlotStates start, std::vector<std::string> cleared) {
  // adManager and printState keep their defaults of true; a test that needs otherwise changes the
  // returned setup.
  OpSetup s;
  s.start = std::move(start);
  s.cleared = std::move(cleared);
  return s;
}

OpRun pressFrom(const std::string& cls, const std::string& op, const OpSetup& setup) {
  std::ostringstream script;
  script << "fixture " << cls << (setup.adManager ? " ad_manager" : "") << "\n";
  // This first events command prints the start-up records, so the last block covers just the setup
  // and the press.
  script << "frame\nevents\n";
  for (const auto& [slot, on] : setup.start) {
    if (on) script << "set " << cls << "." << slot << (*on ? " on" : " off") << "\n";
  }
  // Clears follow the sets, so a slot named in both is empty at the press.
  for (const auto& slot : setup.cleared) script << "clear " << cls << "." << slot << "\n";
  script << "press " << cls << "." << op << "\n";
  script << "events\n";
  if (setup.printState) script << "state " << cls << "\n";

  const auto r = testing_support::drive(script.str());
  OpRun run;
  run.status = r.status;
  run.err = r.err;
  const auto printed = r.printed("events");
  // A failed run may print no block; status and err are already stored for the caller to check.
  if (!printed.empty()) {
    for (const Json& e : printed.back()["events"]) run.events.push_back(e);
  }
  if (setup.printState && !r.printed("state").empty()) {
    const Json state = r.last("state");
    for (const auto& [slot, value] : state["slots"].items()) {
      run.after[slot] = value.is_null() ? std::nullopt : std::optional<bool>(value.get<bool>());
    }
  }
  return run;
}

SlotStates alternating(const std::vector<std::string>& slots, int parity) {
  SlotStates s;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    s[slots[i]] = static_cast<int>(i % 2) == parity;
  }
  return s;
}

SlotStates applied(SlotStates start, const std::vector<std::string>& shows,
                   const std::vector<std::string>& hides) {
  for (const auto& s : shows) start[s] = true;
  // Hides come second, so a slot in both lists ends hidden.
  for (const auto& s : hides) start[s] = false;
  return start;
}

std::string differences(const SlotStates& expected, const SlotStates& actual) {
  // The union of both maps' names, so a slot present on one side only is reported too.
  std::set<std::string> names;
  for (const auto& [k, v] : expected) names.insert(k);
  for (const auto& [k, v] : actual) names.insert(k);
  std::ostringstream out;
  for (const auto& name : names) {
    const auto e = expected.find(name);
    const auto a = actual.find(name);
    if (e == expected.end() || a == actual.end()) {
      out << name << ": " << (e == expected.end() ? "not expected" : "missing") << "\n";
    } else if (e->second != a->second) {
      out << name << ": expected " << word(e->second) << ", got " << word(a->second) << "\n";
    }
  }
  return out.str();
}

}  // namespace solar_moons
