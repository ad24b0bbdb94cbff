// What the crawl and the journey share: the driver of this process, read through the protocol's
// printing commands, and how a path of clicks and a state are written down.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/drive/driver.hpp"
#include "support/drive.hpp"

namespace navigation {

using testing_support::Json;

constexpr int kSettle = 40;  // frames after a press: panels slide, delayed calls run

class Reader {
 public:
  Reader() : driver_(options(), out_, err_) {}

  // Starts at the menu and clicks along `path` (settling after each click).
  void replay(const std::vector<std::string>& path) {
    run("start MainMenuFinal");
    run("frame " + std::to_string(kSettle));
    for (const auto& c : path) click(c);
  }
  void click(const std::string& control) {
    run("click \"" + control + "\"");
    run("frame " + std::to_string(kSettle));
  }
  Json print(const std::string& command) {
    out_.str("");
    run(command);
    return Json::parse(out_.str());
  }
  std::string scene() { return print("scene")["scene"]; }
  // Path -> shown, of every object.
  std::map<std::string, bool> shown() {
    std::map<std::string, bool> m;
    const Json objects = print("objects");
    for (const auto& o : objects["objects"]) m[o["path"]] = o["shown"];
    return m;
  }
  std::vector<std::string> shownControls() {
    std::vector<std::string> list;
    const Json controls = print("controls");
    for (const auto& c : controls["controls"]) {
      if (c["shown"] == true) list.push_back(c["path"]);
    }
    return list;
  }
  std::vector<Json> events() { return print("events")["events"].get<std::vector<Json>>(); }
  void run(const std::string& line) { driver_.execute(line); }

 private:
  static drive::Options options() {
    drive::Options o;
    o.content = ORRERY_CONTENT_DIR;
    return o;
  }
  std::ostringstream out_, err_;
  drive::Driver driver_;
};

inline std::string pathText(const std::vector<std::string>& path) {
  std::string s = "menu";
  for (const auto& p : path) s += " > " + p;
  return s;
}

// A state is the scene and what is shown in it.
inline std::string stateKey(const std::string& scene, const std::map<std::string, bool>& shown) {
  std::string key = scene + "\n";
  for (const auto& [path, on] : shown) {
    if (on) key += path + "\n";
  }
  return key;
}

}  // namespace navigation
