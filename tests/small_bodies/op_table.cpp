/*
 * Checks rows of operations against a controller class by driving it through generated scripts and
 * comparing the printed slots and events with a model computed here. The check methods turn rows
 * into probes, `expected` works out the slot states each probe should end in, and `run` plays all
 * the probes in one drive. The result is text: empty when everything matched, otherwise a line for
 * each failing probe, or a single message when the run itself went wrong. Probes point at the
 * caller's rows, so those must stay alive until `run` returns.
 */
#include "small_bodies/op_table.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace small_bodies {

namespace {

struct Setting {
  std::string slot;
  bool shown;
};

// Splits on whitespace and takes the first character as the sign: "+a -b" gives a shown, then b
// hidden. A sign other than '+' counts as hidden, and empty text gives no settings. Order and
// repeats are kept, because `expected` depends on them.
std::vector<Setting> parse(const std::string& settings) {
  std::vector<Setting> out;
  std::istringstream in(settings);
  std::string word;
  while (in >> word) out.push_back({word.substr(1), word[0] == '+'});
  return out;
}

// Writes the form that `parse` reads: slots a and b with "-" give "-a -b". An empty list gives an
// empty string.
std::string join(const std::vector<std::string>& slots, const char* sign) {
  std::string out;
  for (const auto& s : slots) out += (out.empty() ? "" : " ") + std::string(sign) + s;
  return out;
}

// Clean allows no fault, StopAtSlot wants one fault naming the cleared slot, and TriggerFault
// wants one fault that names no slot.
enum class Expect { Clean, StopAtSlot, TriggerFault };

}  // namespace

std::string hideAll(const std::vector<std::string>& slots) {
  return join(slots, "-");
}
std::string showAll(const std::vector<std::string>& slots) {
  return join(slots, "+");
}

std::vector<std::string> adCalls(const std::vector<Json>& events) {
  std::vector<std::string> calls;
  for (const auto& e : testing_support::ofKind(events, "ad")) calls.push_back(e["call"]);
  return calls;
}

// Order matters: the readiness call must come after the first load call, though other calls may
// lie between them. A readiness call made only before the load does not count.
bool triggerFired(const std::vector<Json>& events) {
  const auto calls = adCalls(events);
  const auto load = std::find(calls.begin(), calls.end(), "primary.loadInterstitial");
  return load != calls.end() &&
         std::find(load, calls.end(), "primary.isInterstitialReady") != calls.end();
}

struct OpTable::Probe {
  std::string label;
  const Row* row;
  int mix;  // 0: even-numbered slots start shown; 1: odd-numbered ones
  std::string stop;
  Expect expect;
  std::map<std::string, Json> state;  // expected; slots missing from it are not checked
};

OpTable::OpTable(std::string cls, std::vector<std::string> slots)
    : cls_(std::move(cls)), slots_(std::move(slots)) {}

namespace {
// The starting state of a mix, and the settings of a row applied to it, up to (not including)
// the first use of `stop`.
std::map<std::string, Json> expected(const std::vector<std::string>& slots, int mix, const Row& row,
                                     const std::string& stop) {
  std::map<std::string, Json> state;
  // With three slots, mix 0 starts them shown, hidden, shown and mix 1 the reverse. Hiding an
  // already hidden slot proves nothing, so running both mixes makes each setting visible in one of
  // them.
  for (std::size_t i = 0; i < slots.size(); ++i) state[slots[i]] = (i % 2 == 0) == (mix == 0);
  const auto settings = parse(row.settings);
  if (stop.empty()) {
    // Later settings win, so "+a -a" leaves a hidden.
    for (const auto& s : settings) state[s.slot] = s.shown;
    return state;
  }
  // `stop` must occur in the row's settings, since the iterator is dereferenced without an end
  // check; checkStops takes it from the same row.
  const auto at = std::find_if(settings.begin(), settings.end(),
                               [&](const Setting& s) { return s.slot == stop; });
  const bool stopKind = at->shown;
  for (auto it = settings.begin(); it != at; ++it) {
    // Across the two kinds the order is free: a setting of the other kind may or may not
    // have been made.
    if (row.order == Order::WithinShowsAndHides && it->shown != stopKind) continue;
    state[it->slot] = it->shown;
  }
  if (row.order == Order::WithinShowsAndHides) {
    // Take "-a +b -c" stopping at c with free order across kinds: a is expected hidden, b is
    // dropped as unknowable, and c is null. Under a strict order b would be expected shown.
    for (const auto& s : settings) {
      if (s.shown != stopKind) state.erase(s.slot);
    }
  }
  // Set last because the loop above can erase the stop slot too, when the row both shows and hides
  // it.
  state[stop] = nullptr;
  return state;
}
}  // namespace

std::string OpTable::run(const std::vector<Probe>& probes) const {
  std::string script;
  for (const auto& p : probes) {
    script += "fixture " + cls_ + (p.expect == Expect::TriggerFault ? "" : " ad_manager") + "\n";
    script += "frame\n";
    // Every slot is set, since a start step may already have changed some.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      // Must stay the same formula as in `expected`, or the driven start and the modelled start
      // drift apart.
      const bool on = (i % 2 == 0) == (p.mix == 0);
      script += "set " + cls_ + "." + slots_[i] + (on ? " on\n" : " off\n");
    }
    // Clearing follows the loop because the loop sets this slot as well.
    if (!p.stop.empty()) script += "clear " + cls_ + "." + p.stop + "\n";
    // The first `events` separates start-up events from those of the press. Each probe thus prints
    // three lines: events, state, events.
    script += "events\npress " + cls_ + "." + p.row->op + "\nstate " + cls_ + "\nevents\n";
  }
  const auto r = testing_support::drive(script);
  if (r.status != 0) return "the driver stopped: " + r.err;
  if (r.lines.size() != 3 * probes.size())
    return "the driver printed an unexpected number of lines";

  std::ostringstream problems;
  for (std::size_t i = 0; i < probes.size(); ++i) {
    const Probe& p = probes[i];
    const Json& state = r.lines[3 * i + 1]["slots"];
    const std::vector<Json> events(r.lines[3 * i + 2]["events"].begin(),
                                   r.lines[3 * i + 2]["events"].end());
    std::string bad;
    for (const auto& [slot, want] : p.state) {
      if (state[slot] != want) bad += " " + slot + "=" + state[slot].dump();
    }
    const auto faults = testing_support::ofKind(events, "fault");
    const bool fired = triggerFired(events);
    if (!testing_support::ofKind(events, "load").empty()) bad += " (requested a scene load)";
    switch (p.expect) {
      case Expect::Clean:
        if (!faults.empty()) bad += " (faulted: " + faults[0].dump() + ")";
        if (p.row->then == Then::AdTrigger && !fired) bad += " (no ad trigger)";
        if (p.row->then == Then::Nothing && !adCalls(events).empty()) bad += " (ad calls)";
        break;
      case Expect::StopAtSlot:
        // The size test comes first so that faults[0] is read only when it exists; a fault without
        // a "slot" field compares as an empty name.
        if (faults.size() != 1 || faults[0].value("slot", "") != p.stop ||
            faults[0].value("in", "") != cls_ + "." + p.row->op)
          bad += " (expected one fault naming " + p.stop + ")";
        if (!adCalls(events).empty()) bad += " (ad calls after the fault)";
        break;
      case Expect::TriggerFault:
        if (faults.size() != 1 || faults[0].contains("slot") ||
            faults[0].value("in", "") != cls_ + "." + p.row->op)
          bad += " (expected the ad trigger's fault)";
        break;
    }
    if (!bad.empty()) problems << p.label << ":" << bad << "\n";
  }
  return problems.str();
}

std::string OpTable::checkRows(const std::vector<Row>& rows) const {
  std::vector<Probe> probes;
  for (const auto& row : rows) {
    for (int mix = 0; mix < 2; ++mix) {
      probes.push_back({row.op + " from mix " + std::to_string(mix), &row, mix, "", Expect::Clean,
                        expected(slots_, mix, row, "")});
    }
  }
  return run(probes);
}

std::string OpTable::checkStops(const std::vector<Row>& rows) const {
  std::vector<Probe> probes;
  for (const auto& row : rows) {
    std::set<std::string> seen;
    for (const auto& s : parse(row.settings)) {
      // A slot used twice in a row is probed once, at its first use, which is also where
      // `expected` stops.
      if (!seen.insert(s.slot).second) continue;
      for (int mix = 0; mix < 2; ++mix) {
        probes.push_back({row.op + " with " + s.slot + " empty, from mix " + std::to_string(mix),
                          &row, mix, s.slot, Expect::StopAtSlot,
                          expected(slots_, mix, row, s.slot)});
      }
    }
  }
  return run(probes);
}

std::string OpTable::checkTriggerFaults(const std::vector<Row>& rows) const {
  std::vector<Probe> probes;
  for (const auto& row : rows) {
    if (row.then != Then::AdTrigger) continue;
    // The full end state is expected despite the fault, so this also proves that the operation
    // makes its settings before it fires the trigger.
    probes.push_back({row.op + " with no ad_manager", &row, 0, "", Expect::TriggerFault,
                      expected(slots_, 0, row, "")});
  }
  return run(probes);
}

}  // namespace small_bodies
