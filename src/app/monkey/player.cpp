#include "app/monkey/player.hpp"

#include <stdlib.h>

#include <cmath>
#include <cstdio>

#include "engine/camera.hpp"
#include "engine/layout.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"

namespace monkey {
namespace {

drive::Options driveOptions(const Options& o, const std::filesystem::path& settingsDir) {
  drive::Options d;
  d.content = o.content;
  if (!o.assets.empty()) d.assets = o.assets;
  if (!settingsDir.empty()) d.settings = settingsDir / "settings.json";
  return d;
}

// Events after which the reader closes the app and opens it again, if it has not quit itself.
constexpr std::uint64_t kRelaunchEvery = 1000;

// FNV-1a, 64 bits: a digest that is the same on every machine.
constexpr std::uint64_t kDigestStart = 0xcbf29ce484222325ull;
std::uint64_t mix(std::uint64_t h, const std::string& s) {
  for (const unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return (h ^ '\n') * 0x100000001b3ull;
}

// How often each kind of event comes, out of the total. Presses lead; waits are few and short,
// since a frame that nobody touches finds little.
struct Weights {
  int click = 50, back = 6, drag = 14, pinch = 8, wait = 10, scroll = 9, turn = 3;
  int total() const { return click + back + drag + pinch + wait + scroll + turn; }
};

// The part of a widget the reader sees: its rectangle, clipped, on the screen.
engine::Rect visible(const engine::Widget& w, glm::vec2 screen) {
  return w.rect.intersect(w.clip).intersect(engine::Rect{0.0f, 0.0f, screen.x, screen.y});
}

}  // namespace

std::string decimal(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

Player::SettingsDir::SettingsDir() {
  std::error_code ec;
  if (!std::filesystem::is_directory("/dev/shm", ec)) return;
  std::string pattern = "/dev/shm/orrery-monkey-XXXXXX";
  if (::mkdtemp(pattern.data())) path = pattern;
}

Player::SettingsDir::~SettingsDir() {
  std::error_code ec;
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}

Player::Player(const Options& options, Report& report)
    : report_(report),
      script_(options.script),
      random_(options.seed),
      quiet_(nullptr),
      driver_(driveOptions(options, settings_.path), quiet_, quiet_),
      sceneNames_(driver_.scenes().sceneNames()) {
  report_.trace = kDigestStart;
}

void Player::run(const std::string& line, int frames) {
  lines_.push_back(line);
  report_.trace = mix(report_.trace, line);
  if (script_) *script_ << line << '\n';
  report_.frames += static_cast<std::uint64_t>(frames);
  driver_.execute(line);
}

void Player::launch() {
  lines_.clear();
  run("start MainMenuFinal", 0);
  ++report_.launches;
  ++report_.scenes["MainMenuFinal"];
  launchedAt_ = report_.events;
  quitAsked_ = false;
  if (report_.launches % 4 == 0) {
    std::string scene;
    std::uint64_t fewest = UINT64_MAX;
    for (const auto& name : sceneNames_) {
      const auto it = report_.scenes.find(name);
      const std::uint64_t visits = it == report_.scenes.end() ? 0 : it->second;
      if (visits < fewest) {
        fewest = visits;
        scene = name;
      }
    }
    // The menu's first frame starts what lives across loads (music, advertising), as it would
    // have before the reader went anywhere; then the app goes there as a scene changer would.
    run("frame", 1);
    if (scene != "MainMenuFinal") run("load " + scene, 1);
  }
  collect("MainMenuFinal");
}

void Player::step() {
  lines_.clear();
  ++report_.events;
  const std::string scene = driver_.running() ? driver_.world().sceneName() : "";
  try {
    const Weights w;
    int pick = static_cast<int>(random_.below(static_cast<std::uint64_t>(w.total())));
    if ((pick -= w.click) < 0) {
      click();
    } else if ((pick -= w.back) < 0) {
      back();
    } else if ((pick -= w.drag) < 0) {
      drag();
    } else if ((pick -= w.pinch) < 0) {
      pinch();
    } else if ((pick -= w.wait) < 0) {
      wait();
    } else if ((pick -= w.scroll) < 0) {
      scroll();
    } else {
      turn();
    }
  } catch (const drive::DriveError& e) {
    // The monkey only writes lines the driver takes: one it refuses is a fault of the app too.
    driver_.log().add(drive::Json{{"e", "error"}, {"what", e.what()}});
  }
  collect(scene);
  // The reader left, or put the app away long enough: the next event is a new launch.
  if (quitAsked_ || report_.events - launchedAt_ >= kRelaunchEvery) launch();
}

void Player::collect(const std::string& scene) {
  bool faulted = false;
  for (const auto& e : driver_.log().take()) {
    const auto kind = e.find("e");
    if (kind == e.end() || !kind->is_string()) continue;
    const auto& k = kind->get_ref<const std::string&>();
    if (k == "loaded") {
      ++report_.scenes[e.value("scene", "")];
    } else if (k == "quit") {
      quitAsked_ = true;
    } else if (k == "cancel-quit") {
      quitAsked_ = false;
    } else if (k == "fault" || k == "error" || k == "load-failed") {
      ++report_.faultCount;
      faulted = true;
      if (report_.faults.size() < kMaxKeptFaults) {
        std::string command;
        for (const auto& l : lines_) command += (command.empty() ? "" : " ; ") + l;
        report_.faults.push_back(Fault{report_.events, scene, command, e.dump()});
      }
    }
  }
  if (faulted) ++report_.faultedEvents;
}

void Player::click() {
  const engine::World& world = driver_.world();
  const glm::vec2 screen = world.screenSize();
  std::vector<glm::vec2> centres;
  for (const engine::Object* o : engine::interfaceObjects(world)) {
    if (!o->button) continue;
    const engine::Rect r = visible(*o->widget, screen);
    if (!r.empty()) centres.emplace_back(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  }
  if (centres.empty()) return back();
  const glm::vec2 at = centres[static_cast<std::size_t>(random_.below(centres.size()))];
  run("press-at " + decimal(at.x) + " " + decimal(at.y), 1);
}

void Player::back() {
  run("key back", 1);
}

bool Player::freeSpot(glm::vec2& at, bool preferModels) {
  const engine::World& world = driver_.world();
  const glm::vec2 screen = world.screenSize();
  auto free = [&](glm::vec2 p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < screen.x && p.y < screen.y &&
           !engine::interfaceHit(world, p);
  };
  if (preferModels) {
    if (const engine::Object* camera = world.mainCamera()) {
      std::vector<glm::vec2> models;
      world.forEachObject([&](engine::Object& o) {
        if (!o.collider || !o.shown()) return;
        const engine::Vec3 p = engine::worldToScreen(*camera, engine::worldPosition(o), screen);
        if (p.z > 0.0f && free(glm::vec2(p.x, p.y))) models.emplace_back(p.x, p.y);
      });
      if (!models.empty()) {
        at = models[static_cast<std::size_t>(random_.below(models.size()))];
        return true;
      }
    }
  }
  for (int tries = 0; tries < 8; ++tries) {
    // One draw a statement: the order in which a call's arguments are worked out is the
    // compiler's choice, and the seed must play the same run whichever compiler built it.
    const float x = random_.real(0.0f, screen.x);
    const float y = random_.real(0.0f, screen.y);
    const glm::vec2 p(x, y);
    if (free(p)) {
      at = p;
      return true;
    }
  }
  return false;
}

void Player::drag() {
  glm::vec2 at;
  if (!freeSpot(at, random_.chance(0.5))) return wait();
  const int frames = random_.between(2, 10);
  const float dx = random_.real(-12.0f, 12.0f);
  const float dy = random_.real(-12.0f, 12.0f);
  run("press-at " + decimal(at.x) + " " + decimal(at.y) + " " + std::to_string(frames) + " " +
          decimal(dx) + " " + decimal(dy),
      frames);
}

void Player::pinch() {
  glm::vec2 centre;
  if (!freeSpot(centre, random_.chance(0.5))) return wait();
  const float apart = random_.real(60.0f, 320.0f);
  // Apart or together, a few pixels a frame, about a slant of the screen.
  const float speed = random_.real(2.0f, 18.0f);
  const float step = random_.chance(0.5) ? speed : -speed;
  const float angle = random_.real(0.0f, 3.14159265f);
  const glm::vec2 axis(std::cos(angle), std::sin(angle));
  const int moves = random_.between(2, 6);
  auto touches = [&](const char* phase, float half, float delta) {
    for (int i = 0; i < 2; ++i) {
      const float sign = i == 0 ? -1.0f : 1.0f;
      const glm::vec2 p = centre + axis * (sign * half);
      const glm::vec2 d = axis * (sign * delta);
      run("touch " + std::to_string(i) + " " + phase + " " + decimal(p.x) + " " + decimal(p.y) +
              " " + decimal(d.x) + " " + decimal(d.y),
          0);
    }
    run("frame", 1);
  };
  float half = apart * 0.5f;
  touches("began", half, 0.0f);
  for (int i = 0; i < moves; ++i) {
    half = std::max(4.0f, half + step);
    touches("moved", half, step);
  }
  touches("ended", half, 0.0f);
}

void Player::wait() {
  const int frames = random_.between(1, 12);
  run("frame " + std::to_string(frames), frames);
}

void Player::scroll() {
  const engine::World& world = driver_.world();
  std::vector<std::string> views;
  for (const engine::Object* o : engine::interfaceObjects(world)) {
    if (o->widget->scrollRoom > 0.0f) views.push_back(o->path());
  }
  if (views.empty()) return click();
  const std::string& view = views[static_cast<std::size_t>(random_.below(views.size()))];
  run("scroll \"" + view + "\" " + decimal(random_.real(-400.0f, 400.0f)), 0);
  run("frame", 1);
}

void Player::turn() {
  // The reader turns the device: landscape and portrait, and now and then an odd window.
  const int shape = random_.between(0, 5);
  std::string size = shape < 2   ? "1280 720"
                     : shape < 4 ? "720 1280"
                     : shape < 5 ? "1920 1080"
                                 : "800 800";
  run("screen " + size, 0);
  run("frame", 1);
}

}  // namespace monkey
