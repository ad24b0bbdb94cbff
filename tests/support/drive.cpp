#include "support/drive.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/drive/driver.hpp"

extern char** environ;

namespace testing_support {

namespace {
std::vector<Json> parseLines(const std::string& out) {
  std::vector<Json> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) lines.push_back(Json::parse(line));
  }
  return lines;
}

std::string readAll(int fd) {
  std::string s;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
  return s;
}
}  // namespace

const std::vector<Json>& DriveResult::events() const {
  if (!events_) {
    events_.emplace();
    for (const auto& l : lines) {
      if (l.contains("events")) {
        for (const auto& e : l["events"]) events_->push_back(e);
      }
    }
  }
  return *events_;
}

const std::vector<Json>& DriveResult::printed(const std::string& key) const {
  const auto it = byKey_.find(key);
  if (it != byKey_.end()) return it->second;
  std::vector<Json>& out = byKey_[key];
  for (const auto& l : lines) {
    if (l.contains(key)) out.push_back(l);
  }
  return out;
}

const Json& DriveResult::last(const std::string& key) const {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->contains(key)) return *it;
  }
  throw std::runtime_error("the script printed no \"" + key + "\" line");
}

DriveResult drive(const std::string& script, const DriveOptions& options) {
  drive::Options o;
  o.content = options.content;
  if (!options.settings.empty()) o.settings = options.settings;
  o.packageId = options.package;
  std::ostringstream out, err;
  DriveResult r;
  {
    drive::Driver d(o, out, err);
    std::istringstream in(script);
    r.status = d.run(in);
  }
  r.lines = parseLines(out.str());
  r.err = err.str();
  return r;
}

namespace {
DriveResult spawnOrrery(std::vector<std::string> argv, const TempDir& dir);
}  // namespace

DriveResult driveBinary(const std::string& script, const std::vector<std::string>& args) {
  TempDir dir;
  dir.write("script.drive", script);
  std::vector<std::string> argv{ORRERY_BINARY, "drive"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(dir.file("script.drive"));
  return spawnOrrery(std::move(argv), dir);
}

DriveResult windowScript(const std::string& script, const std::vector<std::string>& args) {
  TempDir dir;
  dir.write("script.drive", script);
  std::vector<std::string> argv{ORRERY_BINARY, "--script", dir.file("script.drive")};
  argv.insert(argv.end(), args.begin(), args.end());
  return spawnOrrery(std::move(argv), dir);
}

namespace {
DriveResult spawnOrrery(std::vector<std::string> argv, const TempDir& dir) {
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  const std::string outFile = dir.file("out"), errFile = dir.file("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  DriveResult r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const int o = ::open(outFile.c_str(), O_RDONLY);
  const int e = ::open(errFile.c_str(), O_RDONLY);
  r.lines = parseLines(readAll(o));
  r.err = readAll(e);
  ::close(o);
  ::close(e);
  return r;
}
}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orrery-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
  const auto p = std::filesystem::path(path_) / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::vector<Json> ofKind(const std::vector<Json>& events, const std::string& kind) {
  std::vector<Json> out;
  for (const auto& e : events) {
    if (e.value("e", "") == kind) out.push_back(e);
  }
  return out;
}

}  // namespace testing_support
