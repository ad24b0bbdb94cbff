// A journey through every screen as a reader takes it, from the main menu, in both shapes of the
// screen: in every state reached (breadth first, a few presses deep into each screen), each
// control that opens something is pressed, then each control that closes what it opened or goes
// back. Coming back must give the reader the screen whole: the controls that lead on (the view
// controls, the scene-change control, the screen's title and labels, the close controls of what
// is still open) are shown again and none turns up that was not there. In every state reached,
// no two panels of one level are drawn over each other, no control lies outside its panel or
// under another panel or control, and some shown control leads out. Each failure is reported
// with the clicks that reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "navigation/reader.hpp"

namespace {

using navigation::Json;
using navigation::pathText;
using navigation::Reader;
using navigation::stateKey;

constexpr int kDepth = 3;  // presses into the screen from its start

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  float area() const { return empty() ? 0 : w * h; }
};

Rect meet(const Rect& a, const Rect& b) {
  const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  return {x, y, std::min(a.x + a.w, b.x + b.w) - x, std::min(a.y + a.h, b.y + b.h) - y};
}

Rect rectOf(const Json& r) {
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// Surfaces a reader takes for a panel. A veil (`dim`), a page, a card and a reading panel each
// lay a new level over what was drawn before them (the last two draw a veil of their own): what
// lies under them is meant to be covered. The first three hold the input; beside a reading
// panel the level below stays in use, so a control there must be wholly under it or clear of it.
bool isPanel(const std::string& style) {
  return style == "panel" || style == "card" || style == "sheet" || style == "reading" ||
         style == "page" || style == "strip";
}
bool startsLevel(const std::string& style) {
  return style == "dim" || style == "page" || style == "card" || style == "reading";
}
bool holdsInput(const std::string& style) {
  return style == "dim" || style == "page" || style == "card";
}
bool isText(const std::string& style) {
  return style == "title" || style == "subtitle" || style == "heading" || style == "caption" ||
         style == "hint" || style == "body";
}

bool within(const std::string& path, const std::string& ancestor) {
  return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
         path[ancestor.size()] == '/';
}

// An interface object as the last frame laid it out.
struct Item {
  std::string path, style;
  Rect rect, clip, seen;  // its rectangle, its scroll views' window, and what of it shows
  bool control = false;
};

// What a reader sees in one state.
struct Snapshot {
  std::string scene, key;
  std::map<std::string, bool> shown;
  std::vector<Item> items;                                   // back to front
  std::map<std::string, std::vector<std::string>> controls;  // shown control -> operations

  const Item* item(const std::string& path) const {
    for (const auto& i : items) {
      if (i.path == path) return &i;
    }
    return nullptr;
  }
  // The nearest panel that holds the object ("" for none: it stands on the screen itself).
  std::string panelOf(const std::string& path) const {
    std::string p = path;
    for (auto cut = p.rfind('/'); cut != std::string::npos && cut > 0; cut = p.rfind('/')) {
      p.resize(cut);
      const Item* i = item(p);
      if (i && isPanel(i->style)) return p;
    }
    return "";
  }
  std::set<std::string> panels() const {
    std::set<std::string> s;
    for (const auto& i : items) {
      if (isPanel(i.style)) s.insert(i.path);
    }
    return s;
  }
  // Whether a press at the middle of the control lands on it: a reader cannot reach a control
  // that a panel or another control covers. One scrolled out of view is scrolled to first.
  bool pressable(const std::string& path) const {
    std::size_t i = 0;
    while (i < items.size() && items[i].path != path) ++i;
    if (i == items.size()) return true;
    const Rect& r = items[i].seen;
    if (r.empty()) return true;
    const float x = r.x + r.w / 2, y = r.y + r.h / 2;
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      const Item& o = items[j];
      if (!(isPanel(o.style) || o.control || o.style == "dim") || within(o.path, path)) continue;
      if (x >= o.seen.x && x <= o.seen.x + o.seen.w && y >= o.seen.y && y <= o.seen.y + o.seen.h) {
        return false;
      }
    }
    return true;
  }
  bool isShown(const std::string& path) const {
    const auto it = shown.find(path);
    return it != shown.end() && it->second;
  }
};

Snapshot snapshot(Reader& r) {
  Snapshot s;
  s.scene = r.scene();
  s.shown = r.shown();
  s.key = stateKey(s.scene, s.shown);
  const Json layout = r.print("layout");
  for (const auto& e : layout["layout"]) {
    if (e["opacity"].get<float>() < 0.05f) continue;
    Item i{e["path"], e["style"], rectOf(e["rect"]), rectOf(e["clip"]), {}, e["control"]};
    i.seen = meet(i.rect, i.clip);
    s.items.push_back(std::move(i));
  }
  const Json controls = r.print("controls");
  for (const auto& c : controls["controls"]) {
    if (c["shown"] == true) s.controls[c["path"]] = c["targets"].get<std::vector<std::string>>();
  }
  return s;
}

// A control that says it closes or goes back, by the names of the operations it calls: all of
// them, since a row that tidies the screen first and then opens a page is no way back.
bool namedToClose(const std::vector<std::string>& ops) {
  static const std::regex closing("cros|back|close|vanish", std::regex::icase);
  if (ops.empty()) return false;
  return std::all_of(ops.begin(), ops.end(), [](const std::string& op) {
    const std::string name = op.substr(op.find('.') + 1);
    return name == "No" || std::regex_search(name, closing);
  });
}

bool overlaps(const Rect& a, const Rect& b) {
  const Rect m = meet(a, b);
  return m.w > 2 && m.h > 2;
}

struct Journey {
  int paths = 0, states = 0, presses = 0;
  std::map<std::string, std::string> failures;  // what -> the first clicks that show it
  std::set<std::string> checked;                // states whose layout was looked at
  std::set<std::string> viewless;               // panels found with their offers out of view

  void fail(const std::vector<std::string>& path, const std::string& what) {
    failures.emplace(what, pathText(path));
  }

  // Panels of one level drawn over each other; controls outside their panel or under another.
  void checkLayout(const Snapshot& s, const std::vector<std::string>& path) {
    if (!checked.insert(s.key).second) return;
    const auto& it = s.items;
    // A new level begins between the two (`modal`: one that holds the input).
    auto veiledBetween = [&](std::size_t i, std::size_t j, bool modal = false) {
      for (std::size_t k = i + 1; k <= j; ++k) {
        const std::string& style = it[k].style;
        if ((modal ? holdsInput(style) : startsLevel(style)) && !within(it[i].path, it[k].path)) {
          return true;
        }
      }
      return false;
    };
    auto related = [&](std::size_t i, std::size_t j) {
      return within(it[i].path, it[j].path) || within(it[j].path, it[i].path);
    };
    // A panel that opens with every control it offers (its close controls aside) scrolled out
    // of view: the reader sees nothing to press but the way out.
    std::map<std::string, float> hiddenOffers;  // panel -> how far below the nearest one lies
    std::set<std::string> offering;
    for (const auto& i : it) {
      const auto c = s.controls.find(i.path);
      if (!i.control || c == s.controls.end() || namedToClose(c->second)) continue;
      const std::string panel = s.panelOf(i.path);
      if (panel.empty()) continue;
      if (!i.seen.empty()) {
        offering.insert(panel);
        continue;
      }
      const float below = i.clip.y - (i.rect.y + i.rect.h);
      auto [at, fresh] = hiddenOffers.emplace(panel, below);
      if (!fresh) at->second = std::min(at->second, below);
    }
    for (const auto& [panel, below] : hiddenOffers) {
      if (offering.count(panel) || below <= 0 || !viewless.insert(panel).second) continue;
      fail(path, s.scene + ": the controls of " + panel + " lie out of its view, the nearest " +
                     std::to_string(static_cast<int>(below + 0.5f)) + " px below it");
    }
    for (std::size_t i = 0; i < it.size(); ++i) {
      if (it[i].seen.empty()) continue;
      if (isPanel(it[i].style)) {
        for (std::size_t j = i + 1; j < it.size(); ++j) {
          if (!isPanel(it[j].style) || related(i, j) || veiledBetween(i, j)) continue;
          if (overlaps(it[i].seen, it[j].seen)) {
            fail(path, s.scene + ": panels " + it[i].path + " and " + it[j].path + " overlap");
          }
        }
      }
      if (!it[i].control) continue;
      const std::string panel = s.panelOf(it[i].path);
      if (!panel.empty()) {
        const Rect p = s.item(panel)->rect;
        const Rect& c = it[i].seen;
        if (c.x < p.x - 1 || c.y < p.y - 1 || c.x + c.w > p.x + p.w + 1 ||
            c.y + c.h > p.y + p.h + 1) {
          fail(path, s.scene + ": control " + it[i].path + " lies outside its panel " + panel);
        }
      }
      for (std::size_t j = i + 1; j < it.size(); ++j) {
        if (!(isPanel(it[j].style) || it[j].control) || related(i, j) ||
            veiledBetween(i, j, true)) {
          continue;
        }
        // Under a panel that overlaps its own, it is that overlap the reader sees.
        const std::string over = isPanel(it[j].style) ? it[j].path : s.panelOf(it[j].path);
        const Item* cover = over.empty() || over == panel ? nullptr : s.item(over);
        const Item* own = panel.empty() ? nullptr : s.item(panel);
        if (cover && own && overlaps(cover->seen, own->seen)) continue;
        const Rect m = meet(it[i].seen, it[j].seen);
        if (veiledBetween(i, j) && m.area() >= 0.98f * it[i].seen.area()) continue;
        if (overlaps(it[i].seen, it[j].seen) && m.area() > 0.02f * it[i].seen.area()) {
          const Rect under = cover ? meet(it[i].seen, cover->seen) : m;
          const int share = static_cast<int>(100 * under.area() / it[i].seen.area() + 0.5f);
          fail(path, s.scene + ": control " + it[i].path + " lies " + std::to_string(share) +
                         " % under " + (cover ? cover->path : it[j].path));
        }
      }
    }
  }

  // `back` is where the reader stands after opening something from `before` and closing it.
  // `ordinary`: the reader reaches `back` from the screen's start in no more presses than
  // `before`, so that what it shows is how the screen is meant to look.
  void checkReturn(const Snapshot& before, const Snapshot& back, bool ordinary,
                   const std::vector<std::string>& path) {
    ++paths;
    const std::string at =
        back.scene + ": back from " + path[path.size() - 2] + " by " + path.back() + ", ";
    for (const auto& [control, ops] : before.controls) {
      if (back.isShown(control)) continue;
      const std::string panel = before.panelOf(control);
      if (panel.empty() || (namedToClose(ops) && back.isShown(panel))) {
        fail(path, at + control + " is gone");
      }
    }
    // The screen's title and the labels it puts on the screen itself (a floating name label
    // is not laid out as the interface is, but lives under its canvas); a group that holds
    // panels goes with them.
    std::set<std::string> canvases;
    for (const auto& i : before.items) {
      if (i.control) canvases.insert(i.path.substr(0, i.path.find('/', 1)));
    }
    for (const auto& [object, on] : before.shown) {
      if (!on || back.isShown(object) || before.controls.count(object)) continue;
      const Item* i = before.item(object);
      const bool onCanvas = canvases.count(object.substr(0, object.find('/', 1))) &&
                            object.find('/', 1) != std::string::npos;
      const std::string& group = object;  // a structured binding no lambda can capture
      const bool holdsPanels =
          std::any_of(before.items.begin(), before.items.end(),
                      [&](const Item& p) { return isPanel(p.style) && within(p.path, group); });
      if (onCanvas && (i ? isText(i->style) : !holdsPanels) && before.panelOf(object).empty()) {
        fail(path, at + "the label " + object + " is gone");
      }
    }
    // Everything that was up is up again: a control that was not is left over from what was
    // opened.
    const bool whole = std::all_of(before.shown.begin(), before.shown.end(), [&](const auto& o) {
      return !o.second || back.isShown(o.first);
    });
    if (whole && !ordinary) {
      for (const auto& [control, ops] : back.controls) {
        if (!before.controls.count(control) && back.panelOf(control).empty()) {
          fail(path, at + control + " shows, which was not there before");
        }
      }
    }
    if (back.controls.empty()) fail(path, at + "no control is shown");
    checkLayout(back, path);
  }
};

struct Case {
  const char* scene;
  int width, height;
};

class JourneyTest : public testing::TestWithParam<Case> {};

// The clicks from the menu that reach a scene's start, the shortest there are.
std::vector<std::string> routeTo(Reader& r, const std::string& scene) {
  std::deque<std::vector<std::string>> queue{{}};
  std::set<std::string> seen;
  while (!queue.empty()) {
    const auto path = queue.front();
    queue.pop_front();
    r.replay(path);
    if (r.scene() == scene) return path;
    if (path.size() >= 3 || !seen.insert(stateKey(r.scene(), r.shown())).second) continue;
    for (const auto& c : r.shownControls()) {
      auto next = path;
      next.push_back(c);
      queue.push_back(next);
    }
  }
  return {"(no route to " + scene + ")"};
}

Journey walk(const Case& k) {
  Journey j;
  Reader r;
  r.run("screen " + std::to_string(k.width) + " " + std::to_string(k.height));
  const auto start = routeTo(r, k.scene);
  r.replay(start);
  if (r.scene() != k.scene) {
    j.fail(start, std::string(k.scene) + " is not reached by clicks");
    return j;
  }
  struct Step {
    std::vector<std::string> path;
    int depth;
  };
  std::deque<Step> queue{{start, 0}};
  std::map<std::string, int> seen{{snapshot(r).key, 0}};  // state -> presses to it
  bool leavesTheScreen = false;
  while (!queue.empty()) {
    const Step item = queue.front();
    queue.pop_front();
    ++j.states;
    r.replay(item.path);
    const Snapshot before = snapshot(r);
    j.checkLayout(before, item.path);
    bool leadsOut = false;
    for (const auto& [control, ops] : before.controls) {
      if (!before.pressable(control)) continue;
      ++j.presses;
      r.replay(item.path);
      r.events();
      r.click(control);
      auto path = item.path;
      path.push_back(control);
      bool loaded = false;
      for (const auto& e : r.events()) loaded = loaded || e["e"] == "loaded";
      const Snapshot opened = snapshot(r);
      if (loaded || opened.scene != before.scene) {
        leadsOut = leavesTheScreen = true;
        continue;
      }
      if (opened.key == before.key) continue;
      leadsOut = true;
      j.checkLayout(opened, path);
      if (item.depth + 1 <= kDepth && seen.emplace(opened.key, item.depth + 1).second) {
        queue.push_back({path, item.depth + 1});
      }
      // A control that closes what it stands in goes back; it opens nothing.
      if (namedToClose(ops) && !opened.isShown(control)) continue;
      // Every control the press brought up that takes the reader back: it says so, or it
      // shows nothing that was not up before or after the press.
      auto cameBack = [&](const Snapshot& back) {
        for (const auto& [object, on] : back.shown) {
          if (on && !before.isShown(object) && !opened.isShown(object)) return false;
        }
        return true;
      };
      bool fresh = true;
      for (const auto& [closer, closerOps] : opened.controls) {
        if (before.controls.count(closer) || !opened.pressable(closer)) continue;
        if (!fresh) {
          r.replay(path);
          r.events();
        }
        ++j.presses;
        r.click(closer);
        fresh = false;
        bool left = false;
        for (const auto& e : r.events()) left = left || e["e"] == "loaded";
        const Snapshot back = snapshot(r);
        if (left || back.scene != before.scene || back.key == opened.key) continue;
        if (!namedToClose(closerOps) && !cameBack(back)) continue;
        auto full = path;
        full.push_back(closer);
        const auto known = seen.find(back.key);
        j.checkReturn(before, back, known != seen.end() && known->second <= item.depth, full);
      }
    }
    if (!leadsOut) j.fail(item.path, before.scene + ": no shown control leads out");
  }
  if (!leavesTheScreen)
    j.fail(start, std::string(k.scene) + ": no control leads to another screen");
  return j;
}

TEST_P(JourneyTest, EveryRoundTripReturnsTheScreenWhole) {
  const Case& k = GetParam();
  const Journey j = walk(k);
  std::string failures;
  for (const auto& [what, clicks] : j.failures) failures += "  " + clicks + "\n    " + what + "\n";
  std::cout << "journey: " << j.paths << " paths walked, " << j.states << " states, " << j.presses
            << " presses, " << j.failures.size() << " failures (" << k.scene << " at " << k.width
            << "x" << k.height << ")\n";
  EXPECT_GT(j.paths, 0) << "the journey went somewhere";
  EXPECT_TRUE(j.failures.empty()) << j.failures.size() << " failures:\n" << failures;
}

constexpr const char* kScenes[] = {"MainMenuFinal",    "SolarSystem", "PlanetsFull",
                                   "PlanetInside",     "MoonsAll",    "smallBodiesF",
                                   "RegionMainMesket", "StarScene"};

std::vector<Case> cases() {
  std::vector<Case> list;
  for (const char* scene : kScenes) {
    list.push_back({scene, 1280, 720});
    list.push_back({scene, 720, 1280});
  }
  return list;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.scene) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyTest, testing::ValuesIn(cases()), caseName);

}  // namespace
