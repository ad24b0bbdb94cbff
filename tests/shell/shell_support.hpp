#pragma once

// What the shell's tests share: reading slot states and events out of a drive run.
#include <map>
#include <string>
#include <vector>

#include "support/drive.hpp"

namespace shell_test {

using testing_support::Json;

// The last `state` line of a run, slot name -> "true" / "false" / "null".
inline std::map<std::string, std::string> lastState(const testing_support::DriveResult& r) {
  std::map<std::string, std::string> out;
  for (const auto& [slot, value] : r.last("state")["slots"].items()) out[slot] = value.dump();
  return out;
}

// The slots of a MainMenu, in declared order, as a string of T (shown), F (hidden), - (empty).
inline std::string menuState(const Json& state) {
  static const char* const kSlots[] = {"settingPanel", "explorePanel",      "explorePanel2",
                                       "QuitPanel",    "exploreMainButton", "settingButton",
                                       "objectNamed"};
  std::string s;
  for (const char* slot : kSlots) {
    const Json& v = state["slots"][slot];
    s += v.is_null() ? '-' : v.get<bool>() ? 'T' : 'F';
  }
  return s;
}

// The events of one `events` line, as a vector.
inline std::vector<Json> eventsAt(const testing_support::DriveResult& r, std::size_t i) {
  const auto lines = r.printed("events");
  if (i >= lines.size()) return {};
  const Json& list = lines[i]["events"];
  return std::vector<Json>(list.begin(), list.end());
}

// The kinds of a list of events, in order ("call", "fault", ...).
inline std::vector<std::string> kinds(const std::vector<Json>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e["e"].get<std::string>());
  return out;
}

}  // namespace shell_test
