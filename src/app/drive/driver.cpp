#include "app/drive/driver.hpp"

#include <stdlib.h>

#include <charconv>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/drive/stop.hpp"
#include "app/paths.hpp"
#include "engine/binding.hpp"
#include "engine/file_io.hpp"
#include "engine/json_file.hpp"
#include "engine/picking.hpp"
#include "interface/font_measure.hpp"

#ifndef ORRERY_PACKAGE_ID
#define ORRERY_PACKAGE_ID "com.orrery.solarsystem"
#endif

namespace drive {

std::filesystem::path defaultAssets() {
  return orrery::assetDir();
}

// The interface's fonts, so that the driver lays texts out exactly as the window does.
struct DriverFonts {
  interface::LoadedFonts fonts;
  std::unique_ptr<interface::FontMeasure> measure;
};

std::vector<std::string> splitLine(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) c = line[i++];
        word += c;
      }
      if (!closed) throw DriveError("a quoted word is not closed");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

Driver::Driver(Options options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      scenes_(options_.content, options_.assets) {
  std::filesystem::path file;
  if (options_.settings) {
    file = *options_.settings;
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "orrery-drive-XXXXXX").string();
    if (::mkdtemp(pattern.data())) tempDir_ = pattern;
    file = tempDir_.empty() ? std::filesystem::path("/dev/null") : tempDir_ / "settings.json";
  }
  settings_ =
      std::make_unique<platform::SettingsFile>(file, [this](const std::string& m) { warn(m); });
  if (options_.fonts && !options_.assets.empty()) {
    std::string error;
    auto f = std::make_unique<DriverFonts>();
    f->fonts = interface::loadFonts(options_.assets.string(), error);
    if (f->fonts.set.regular) {
      f->measure = std::make_unique<interface::FontMeasure>(f->fonts.set);
      measure_ = f->measure.get();
      fonts_ = std::move(f);
    }
  }
}

Driver::~Driver() {
  world_.reset();
  if (!tempDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
  }
}

void Driver::warn(const std::string& message) {
  err_ << "orrery: warning: " << message << "\n";
}

void Driver::print(const Json& j) {
  // Texts in a line may come from the script or a file in any bytes; invalid UTF-8 is printed as
  // U+FFFD rather than ending the run.
  out_ << j.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
}

engine::World& Driver::world() {
  if (!world_) throw DriveError("no app is running: begin with start SCENE or fixture CLASS");
  return *world_;
}

void Driver::newRun(const engine::SceneDesc& scene) {
  if (host_) host_->frameBegins();
  world_.reset();  // the previous run ends, and process-wide references with it
  settings_->reload();
  audio_ = std::make_unique<platform::RecordingAudio>(log_);
  app_ = std::make_unique<platform::RecordingApplication>(
      log_, options_.packageId.empty() ? std::string(ORRERY_PACKAGE_ID) : options_.packageId);
  platform_ = engine::Platform{};
  platform_.adPrimary = &adPrimary;
  platform_.adSecondary = &adSecondary;
  platform_.settings = settings_.get();
  platform_.audio = audio_.get();
  platform_.app = app_.get();
  java_ = std::make_unique<platform::RecordingBridge>(log_);
  platform_.java = java_.get();
  // The stand-in ad clients never show a card of their own; `card TOPIC` shows one.
  auto cards = platform::houseCards();
  platform::loadCardTexts(cards, (options_.content / "cards").string());
  houseCards_ = std::make_unique<platform::HouseAds>(
      std::move(cards), [this] { return world_ ? world_->time() : 0.0; });
  platform_.interstitial = houseCards_.get();
  musicStarts = 0;
  pendingTouches.clear();
  if (host_) host_->configure(platform_);
  world_ = std::make_unique<engine::World>(platform_, *this, &scenes_);
  world_->pick = [this](glm::vec2 at) -> engine::Object* {
    // A press on the interface never reaches the models behind it.
    // A body's tap target is the exception: a press on it is a press on its model.
    if (const engine::Object* hit = engine::interfaceHit(*world_, at);
        hit && !(hit->button && hit->widget->overModels)) {
      return nullptr;
    }
    return engine::pickAt(*world_, at);
  };
  if (host_) {
    const glm::ivec2 size = host_->screenSize();
    screenWidth = size.x;
    screenHeight = size.y;
    pixelRatio = host_->pixelRatio();
  }
  world_->setScreenSize(
      glm::vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
  world_->setPixelRatio(pixelRatio);
  world_->replaceScene(scene);
  if (host_) host_->sceneReady(*world_);
  layout();
}

void Driver::layout() {
  if (world_) engine::layoutInterface(*world_, *measure_);
}

bool Driver::stopAsked() const {
  return stopSignal() != 0 || (host_ && host_->closeRequested());
}

void Driver::runFrame(float frameDt, const std::function<void(engine::World&)>& action) {
  if (stopAsked()) throw Stopped{stopSignal()};
  engine::World& w = world();
  if (host_) host_->frameBegins();
  w.input().touches = std::move(pendingTouches);
  pendingTouches.clear();
  w.setScreenSize(glm::vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
  w.setPixelRatio(pixelRatio);
  w.beginFrame(frameDt);
  if (action) action(w);
  w.endFrame();
  if (host_ && sceneChanged_) host_->sceneReady(w);
  sceneChanged_ = false;
  layout();
  if (host_) {
    host_->present(w);
    const glm::ivec2 size = host_->screenSize();
    screenWidth = size.x;
    screenHeight = size.y;
    pixelRatio = host_->pixelRatio();
  }
}

// ---- names ----

const engine::ClassInfo& Driver::classNamed(const std::string& name) const {
  const engine::ClassInfo* cls = engine::Registry::instance().find(name);
  if (!cls) throw DriveError("no behaviour class named \"" + name + "\"");
  return *cls;
}

engine::Behaviour& Driver::behaviour(const std::string& ref) {
  std::string name = ref;
  std::size_t k = 0;
  if (const auto hash = ref.find('#'); hash != std::string::npos) {
    name = ref.substr(0, hash);
    const std::string index = ref.substr(hash + 1);
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos) {
      throw DriveError("\"" + ref + "\": the number after '#' must be a whole number");
    }
    const auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), k);
    if (ec != std::errc() || end != index.data() + index.size()) {
      throw DriveError("\"" + ref + "\": the number after '#' is too large");
    }
  }
  const engine::ClassInfo& cls = classNamed(name);
  engine::Behaviour* found = nullptr;
  std::size_t seen = 0;
  world().forEachObject([&](engine::Object& o) {
    for (const auto& b : o.behaviours()) {
      if (!found && &b->classInfo() == &cls && seen++ == k) found = b.get();
    }
  });
  if (!found) {
    throw DriveError(k == 0 ? "no " + name + " behaviour in the scene"
                            : "no " + name + "#" + std::to_string(k) + " behaviour in the scene");
  }
  return *found;
}

std::pair<engine::Behaviour*, const engine::SlotInfo*> Driver::slot(const std::string& ref) {
  const auto dot = ref.find('.');
  if (dot == std::string::npos) throw DriveError("\"" + ref + "\" is not CLASS.slot");
  engine::Behaviour& b = behaviour(ref.substr(0, dot));
  const std::string name = ref.substr(dot + 1);
  const engine::SlotInfo* s = b.classInfo().slot(name);
  if (!s) throw DriveError(b.classInfo().name + " has no slot \"" + name + "\"");
  return {&b, s};
}

engine::Object& Driver::object(const std::string& ref) {
  if (!ref.empty() && ref.front() == '/') {
    engine::Object* o = world().findPath(ref);
    if (!o) throw DriveError("no object at path \"" + ref + "\"");
    return *o;
  }
  if (ref.find('.') == std::string::npos) return behaviour(ref).host();
  const auto [b, s] = slot(ref);
  if (!s->referencesObject()) throw DriveError("\"" + ref + "\" names a picture, not an object");
  engine::Object* o = s->slot(*b).object();
  if (!o) throw DriveError("slot \"" + ref + "\" references no existing object");
  return *o;
}

// ---- the engine's events ----

void Driver::loadRequested(std::string_view scene) {
  log_.add(Json{{"e", "load"}, {"scene", scene}});
}
void Driver::loaded(std::string_view scene) {
  sceneChanged_ = true;
  log_.add(Json{{"e", "loaded"}, {"scene", scene}});
}
void Driver::loadFailed(std::string_view scene, std::string_view why) {
  log_.add(Json{{"e", "load-failed"}, {"scene", scene}});
  err_ << "orrery: cannot load scene \"" << scene << "\": " << why << "\n";
}
void Driver::fault(std::string_view in, std::string_view slot, std::string_view what) {
  Json e{{"e", "fault"}, {"in", in}};
  if (!slot.empty()) e["slot"] = slot;
  e["what"] = what;
  log_.add(std::move(e));
  err_ << "orrery: fault in " << in << ": " << what << "\n";
}
void Driver::delayedCall(std::string_view op) {
  log_.add(Json{{"e", "call"}, {"op", op}});
}
void Driver::removed(const engine::Object& object) {
  log_.add(Json{{"e", "remove"}, {"object", object.path()}});
}
void Driver::pictureChanged(const engine::Object& object, std::string_view picture) {
  log_.add(Json{{"e", "image"}, {"object", object.path()}, {"picture", picture}});
}
void Driver::animatorEnabled(const engine::Object& object, bool enabled) {
  log_.add(Json{{"e", "animator"}, {"object", object.path()}, {"enabled", enabled}});
}
void Driver::musicStarted(const engine::Object& object) {
  ++musicStarts;
  log_.add(Json{{"e", "music"}, {"object", object.path()}});
}

// ---- scripts ----

void Driver::execute(const std::string& text) {
  Args args{splitLine(text)};
  if (args.words.empty()) return;
  const Command* c = Commands::find(args.words[0]);
  if (!c) throw DriveError("unknown command \"" + args.words[0] + "\"");
  c->run(*this, args);
  out_.flush();
}

namespace {

// One line of a script, read no further than kMaxLineBytes: a line past that is refused, not
// held whole, so that a script of zeros without an end of line cannot grow the driver.
enum class LineRead { line, end, tooLong };
LineRead readLine(std::istream& in, std::string& text) {
  text.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf) return LineRead::end;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return text.empty() ? LineRead::end : LineRead::line;
    }
    if (c == '\n') return LineRead::line;
    if (text.size() >= kMaxLineBytes) return LineRead::tooLong;
    text.push_back(static_cast<char>(c));
  }
}

const char* signalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    default:
      return "a signal";
  }
}

}  // namespace

int Driver::run(std::istream& script) {
  std::string text;
  line = 0;
  const std::string tempDir = tempDir_.string();
  const std::string tempFile =
      tempDir_.empty() ? std::string() : (tempDir_ / "settings.json").string();
  for (;;) {
    LineRead read = LineRead::end;
    if (stopAsked()) {
      // Stopped between two lines: as a frame would have.
      ++line;
      return stopped(Stopped{stopSignal()});
    }
    {
      const WaitingForLine waiting(tempDir, tempFile);
      read = readLine(script, text);
    }
    if (read == LineRead::end) break;
    ++line;
    if (read == LineRead::tooLong) {
      out_.flush();
      err_ << "orrery drive: line " << line << ": longer than " << kMaxLineBytes
           << " bytes; a command is one short line\n";
      return 2;
    }
    try {
      execute(text);
    } catch (const Stopped& s) {
      return stopped(s);
    } catch (const DriveError& e) {
      out_.flush();
      err_ << "orrery drive: line " << line << ": " << e.what() << "\n";
      return 2;
    } catch (const std::exception& e) {
      // A fault no command foresaw still ends the script as a bad line, never as an abort.
      out_.flush();
      err_ << "orrery drive: line " << line << ": " << e.what() << "\n";
      return 2;
    }
  }
  return 0;
}

int Driver::stopped(const Stopped& s) {
  out_.flush();
  if (s.signal == 0) {
    err_ << "orrery: the window was closed at line " << line
         << " of the script; the rest of it was not run\n";
    return 0;
  }
  err_ << "orrery drive: line " << line << ": stopped by " << signalName(s.signal)
       << "; the rest of the script was not run\n";
  return 128 + s.signal;
}

bool openScript(const std::filesystem::path& path, std::istringstream& in, std::string& why) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    why = "cannot read script " + path.string() +
          ": it is a folder, not a file; name a script file in it";
    return false;
  }
  std::string text, error;
  if (!engine::readFile(path, engine::file_cap::kScript, text, error)) {
    why = "cannot read script: " + engine::oneLine(error);
    return false;
  }
  in.str(std::move(text));
  in.clear();
  return true;
}

namespace {
int usage(std::ostream& err) {
  err << "usage: orrery drive [--content DIR] [--settings FILE] [--package ID] [SCRIPT]\n";
  return 2;
}
}  // namespace

int driveMain(int argc, char** argv, const std::filesystem::path& defaultContent) {
  Options options;
  options.content = defaultContent;
  std::optional<std::string> scriptPath;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--content" || a == "--settings" || a == "--package") {
      const auto v = value();
      if (!v) return usage(std::cerr);
      if (a == "--content")
        options.content = *v;
      else if (a == "--settings")
        options.settings = *v;
      else
        options.packageId = *v;
    } else if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else if (!scriptPath && (a == "-" || a.rfind("--", 0) != 0)) {
      scriptPath = a;
    } else {
      return usage(std::cerr);
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(options.content, ec)) {
    std::cerr << "orrery drive: the content folder " << options.content.string()
              << " does not exist or is not a folder; name the folder that holds the scenes "
                 "with --content DIR\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  catchStopSignals();
  Driver driver(options, std::cout, std::cerr);
  if (!scriptPath || *scriptPath == "-") return driver.run(std::cin);
  std::istringstream in;
  std::string why;
  if (!openScript(*scriptPath, in, why)) {
    std::cerr << "orrery drive: " << why << "\n";
    return 2;
  }
  return driver.run(in);
}

}  // namespace drive
