#include "op_steps.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace planets_test {

namespace {

std::string shown(const std::optional<bool>& s) {
  if (!s) return "empty";
  return *s ? "shown" : "hidden";
}

// Reads the outcome of one press: its optional state line, then its events line.
Outcome readPress(const std::vector<Json>& lines, std::size_t& at, bool readState) {
  Outcome o;
  if (readState) {
    const Json& state = lines.at(at++);
    for (const auto& [slot, value] : state.at("slots").items()) {
      o.after[slot] = value.is_null() ? std::nullopt : std::optional<bool>(value.get<bool>());
    }
  }
  const Json& events = lines.at(at++).at("events");
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Json& e = events[i];
    if (e["e"] == "load") o.loads.push_back(e["scene"]);
    if (e["e"] == "fault") o.faults.push_back(e);
    // The trigger asks the primary client for a fresh interstitial and then whether it is
    // ready; ad_manager's own start asks for one without asking that.
    if (e["e"] == "ad" && e["call"] == "primary.loadInterstitial" && i + 1 < events.size() &&
        events[i + 1]["e"] == "ad" && events[i + 1]["call"] == "primary.isInterstitialReady") {
      ++o.adTriggers;
    }
  }
  return o;
}

bool hasLoad(const Steps& steps) {
  for (const Step& s : steps) {
    if (s.kind == Step::Kind::Load) return true;
  }
  return false;
}

}  // namespace

Steps parseSteps(const std::string& text, const Groups& groups) {
  Steps steps;
  std::istringstream in(text);
  std::string w;
  while (in >> w) {
    if (w == "ad") {
      steps.push_back({Step::Kind::AdTrigger, ""});
    } else if (w.rfind("load:", 0) == 0) {
      steps.push_back({Step::Kind::Load, w.substr(5)});
    } else if (w[0] == '+' || w[0] == '-') {
      const Step::Kind kind = w[0] == '+' ? Step::Kind::Show : Step::Kind::Hide;
      if (w[1] == '@') {
        const auto g = groups.find(w.substr(2));
        if (g == groups.end()) throw std::invalid_argument("no group " + w);
        for (const auto& slot : g->second) steps.push_back({kind, slot});
      } else {
        steps.push_back({kind, w.substr(1)});
      }
    } else {
      throw std::invalid_argument("bad step word " + w);
    }
  }
  return steps;
}

std::vector<Outcome> runTrials(const Screen& screen, const std::vector<Trial>& trials) {
  std::ostringstream script;
  for (const Trial& t : trials) {
    script << "fixture " << screen.cls << (t.adManager ? " ad_manager" : "") << "\nframe\n";
    for (const auto& [slot, state] : t.start) {
      if (state) script << "set " << screen.cls << "." << slot << (*state ? " on\n" : " off\n");
    }
    for (const auto& slot : t.cleared) script << "clear " << screen.cls << "." << slot << "\n";
    script << "events\n";
    for (int i = 0; i < t.presses; ++i) {
      script << "press " << screen.cls << "." << t.op << "\n";
      if (t.readState) script << "state " << screen.cls << "\n";
      script << "events\n";
    }
  }
  const auto r = testing_support::drive(script.str());
  if (r.status != 0) throw std::runtime_error("the drive script failed: " + r.err);
  std::vector<Outcome> out;
  std::size_t at = 0;
  for (const Trial& t : trials) {
    ++at;  // the events of the set-up
    for (int i = 0; i < t.presses; ++i) out.push_back(readPress(r.lines, at, t.readState));
  }
  return out;
}

SlotStates startFor(const Screen& screen, const Steps& steps, int parity) {
  SlotStates start;
  for (std::size_t i = 0; i < screen.slots.size(); ++i) {
    start[screen.slots[i]] = static_cast<int>(i % 2) == parity;
  }
  // Backwards, so that a slot set twice starts opposite to its first setting.
  for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
    if (s->touchesSlot()) start[s->name] = s->kind == Step::Kind::Hide;
  }
  return start;
}

SlotStates applyFirst(SlotStates start, const Steps& steps, std::size_t count) {
  for (std::size_t i = 0; i < count && i < steps.size(); ++i) {
    if (steps[i].touchesSlot()) start[steps[i].name] = steps[i].kind == Step::Kind::Show;
  }
  return start;
}

std::string differences(const SlotStates& expected, const SlotStates& actual) {
  std::string out;
  for (const auto& [slot, want] : expected) {
    const auto got = actual.find(slot);
    if (got == actual.end()) {
      out += slot + ": expected " + shown(want) + ", not reported\n";
    } else if (got->second != want) {
      out += slot + ": expected " + shown(want) + ", got " + shown(got->second) + "\n";
    }
  }
  for (const auto& [slot, got] : actual) {
    if (!expected.count(slot)) out += slot + ": not expected, got " + shown(got) + "\n";
  }
  return out;
}

void expectSteps(const Screen& screen, const std::string& op, const Steps& steps) {
  SCOPED_TRACE(screen.cls + "." + op);
  const bool loads = hasLoad(steps);
  int triggers = 0;
  std::vector<std::string> scenes;
  for (const Step& s : steps) {
    if (s.kind == Step::Kind::AdTrigger) ++triggers;
    if (s.kind == Step::Kind::Load) scenes.push_back(s.name);
  }

  // Each trial and the index of its first outcome.
  std::vector<Trial> trials;
  std::vector<std::size_t> first;
  std::size_t outcomes = 0;
  auto add = [&](Trial t) {
    first.push_back(outcomes);
    outcomes += static_cast<std::size_t>(t.presses);
    trials.push_back(std::move(t));
  };

  for (int parity = 0; parity < 2; ++parity) {
    add({op, startFor(screen, steps, parity), {}, screen.adManager, !loads, loads ? 1 : 2});
  }
  std::vector<std::size_t> stops;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    if (!steps[k].touchesSlot()) continue;
    stops.push_back(k);
    add({op, startFor(screen, steps, 0), {steps[k].name}, screen.adManager, !loads, 1});
  }
  std::size_t trigger = steps.size();
  for (std::size_t k = 0; k < steps.size() && trigger == steps.size(); ++k) {
    if (steps[k].kind == Step::Kind::AdTrigger) trigger = k;
  }
  const bool noManagerTrial = screen.adManager && trigger < steps.size();
  if (noManagerTrial) add({op, startFor(screen, steps, 0), {}, false, !loads, 1});

  const auto out = runTrials(screen, trials);
  std::size_t t = 0;

  for (int parity = 0; parity < 2; ++parity, ++t) {
    SCOPED_TRACE("from mixed state " + std::to_string(parity));
    const SlotStates expected = applyFirst(trials[t].start, steps, steps.size());
    for (int press = 0; press < trials[t].presses; ++press) {
      SCOPED_TRACE(press == 0 ? "first press" : "second press");
      const Outcome& o = out[first[t] + static_cast<std::size_t>(press)];
      if (!loads) {
        EXPECT_EQ(differences(expected, o.after), "");
      }
      EXPECT_EQ(o.adTriggers, triggers);
      EXPECT_EQ(o.loads, scenes);
      EXPECT_TRUE(o.faults.empty()) << o.faults.front().dump();
    }
  }

  for (std::size_t k : stops) {
    const Step& at = steps[k];
    SCOPED_TRACE("with " + at.name + " empty");
    const Outcome& o = out[first[t]];
    SlotStates expected = applyFirst(trials[t].start, steps, k);
    expected[at.name] = std::nullopt;
    if (!loads) {
      EXPECT_EQ(differences(expected, o.after), "");
    }
    int triggersBefore = 0;
    std::vector<std::string> loadsBefore;
    for (std::size_t i = 0; i < k; ++i) {
      if (steps[i].kind == Step::Kind::AdTrigger) ++triggersBefore;
      if (steps[i].kind == Step::Kind::Load) loadsBefore.push_back(steps[i].name);
    }
    EXPECT_EQ(o.adTriggers, triggersBefore);
    EXPECT_EQ(o.loads, loadsBefore);
    ASSERT_EQ(o.faults.size(), 1u);
    EXPECT_EQ(o.faults[0]["in"], screen.cls + "." + op);
    EXPECT_EQ(o.faults[0]["slot"], at.name);
    ++t;
  }

  if (noManagerTrial) {
    SCOPED_TRACE("with no ad_manager started");
    const Outcome& o = out[first[t]];
    if (!loads) {
      EXPECT_EQ(differences(applyFirst(trials[t].start, steps, trigger), o.after), "");
    }
    EXPECT_EQ(o.adTriggers, 0);
    ASSERT_EQ(o.faults.size(), 1u);
    EXPECT_EQ(o.faults[0]["in"], screen.cls + "." + op);
    EXPECT_FALSE(o.faults[0].contains("slot")) << o.faults[0].dump();
    std::vector<std::string> loadsBefore;
    for (std::size_t i = 0; i < trigger; ++i) {
      if (steps[i].kind == Step::Kind::Load) loadsBefore.push_back(steps[i].name);
    }
    EXPECT_EQ(o.loads, loadsBefore);
  }
}

}  // namespace planets_test
