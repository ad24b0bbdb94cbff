// The settings file under faults: the app killed while it writes, and a disk with no room.
// Either way the file reads back as a value the app wrote whole, and the app goes on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/drive.hpp"

namespace {

using testing_support::TempDir;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// "Muted" as the file holds it, or nothing when the file is missing, broken or holds more.
std::optional<int> mutedIn(const std::string& path) {
  const auto j = nlohmann::json::parse(readFile(path), nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.size() != 1 || !j.contains("Muted") ||
      !j["Muted"].is_number_integer()) {
    return std::nullopt;
  }
  return j["Muted"].get<int>();
}

struct Child {
  pid_t pid = -1;
  int out = -1;  // the read ends of its standard output and error
  int err = -1;
};

// `orrery drive ARGS...`, its output into pipes (a size limit on files leaves pipes alone). In
// the child, `limitFileSize` makes every write to a file fail with EFBIG, as a full disk does.
Child spawnDrive(const std::vector<std::string>& args, bool limitFileSize = false) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(err[0]);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    if (limitFileSize) {
      ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the process being stopped
      const rlimit none{0, 0};
      ::setrlimit(RLIMIT_FSIZE, &none);
    }
    std::vector<std::string> argv{ORRERY_BINARY, "drive"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> c;
    for (auto& a : argv) c.push_back(a.data());
    c.push_back(nullptr);
    ::execv(c[0], c.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  return {pid, out[0], err[0]};
}

std::string drain(int fd) {
  std::string s;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return s;
}

struct Finished {
  int status = -1;
  std::string out, err;
};

// Output is read on a second thread so that a chatty child never blocks on a full pipe.
Finished finish(Child c) {
  Finished f;
  std::thread errReader([&] { f.err = drain(c.err); });
  f.out = drain(c.out);
  errReader.join();
  ::waitpid(c.pid, &f.status, 0);
  return f;
}

void writeScript(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsUnderFaults, KilledWhileWritingMutedTheFileHoldsTheOldOrTheNewValue) {
  TempDir dir;
  const std::string settings = dir.file("settings.json");
  // Muted toggles for as long as the run lasts, through the setting command and through the
  // settings panel's music control; each toggle rewrites the file. The first line needs no
  // run, so that its write marks the end of the launch.
  std::string script = "setting Muted 1\nstart MainMenuFinal\nframe\n";
  for (int i = 0; i < 4000; ++i) {
    script += i % 3 == 2 ? "press Settings.MusicToAllScenes\n"
                         : "setting Muted " + std::to_string(i % 2) + "\n";
  }
  writeScript(dir.file("toggle.drive"), script);
  const std::vector<std::string> args{"--settings", settings, dir.file("toggle.drive")};

  // How long a launch takes to its first write on this build (a sanitizer build starts ten
  // times slower), so that the kills land around and among the writes.
  writeScript(settings, "{\"Muted\": 0}\n");
  const auto spawned = std::chrono::steady_clock::now();
  Child first = spawnDrive(args);
  ASSERT_GT(first.pid, 0);
  ::close(first.out);
  ::close(first.err);
  while (mutedIn(settings) != 1 &&
         std::chrono::steady_clock::now() - spawned < std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const auto launch = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - spawned);
  ::kill(first.pid, SIGKILL);
  ::waitpid(first.pid, nullptr, 0);
  ASSERT_EQ(mutedIn(settings), 1) << "no write within 20 s of the launch";

  std::mt19937_64 random(20240611);
  const auto earliest = launch * 8 / 10;
  const auto span = launch / 2 + std::chrono::milliseconds(40);
  int kills = 0, sawMuted = 0, sawUnmuted = 0;
  for (int round = 0; kills < 500 && round < 2000; ++round) {
    Child c = spawnDrive(args);
    ASSERT_GT(c.pid, 0);
    ::close(c.out);
    ::close(c.err);
    const auto delay = earliest + std::chrono::microseconds(random() % span.count());
    std::this_thread::sleep_for(delay);
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++kills;

    const auto muted = mutedIn(settings);
    ASSERT_TRUE(muted.has_value()) << "after a kill " << delay.count()
                                   << " us in, the settings file holds: " << readFile(settings);
    ASSERT_TRUE(*muted == 0 || *muted == 1) << *muted;
    (*muted ? sawMuted : sawUnmuted)++;
  }
  EXPECT_GE(kills, 500);
  // The kills landed among the writes, not only before them.
  EXPECT_GT(sawMuted, 0);
  EXPECT_GT(sawUnmuted, 0);

  // A launch after all that reads the file as it stands.
  const auto r =
      testing_support::driveBinary("start MainMenuFinal\nsettings\n", {"--settings", settings});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.last("settings")["settings"]["Muted"], *mutedIn(settings));
}

// What a full disk must leave: the old file, a warning, and a run that goes on with the new
// value in memory.
void expectOldValueSurvives(const Finished& f, const std::string& settings) {
  ASSERT_TRUE(WIFEXITED(f.status)) << f.err;
  EXPECT_EQ(WEXITSTATUS(f.status), 0) << f.err;
  EXPECT_NE(f.err.find("cannot write settings file"), std::string::npos) << f.err;
  EXPECT_EQ(mutedIn(settings), 0) << readFile(settings);
  std::vector<nlohmann::json> lines;
  std::istringstream in(f.out);
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 2u) << f.out;
  EXPECT_EQ(lines[0]["settings"]["Muted"], 1);  // kept for the run
  EXPECT_EQ(lines[1]["scene"], "SolarSystem");  // and the run went on
}

const char* kFullDiskScript =
    "start MainMenuFinal\nframe\nsetting Muted 1\npress Settings.MusicToAllScenes\n"
    "press Settings.MusicToAllScenes\nsettings\nclick /Canvas/exploreMainButton\nframe 30\n"
    "click /Canvas/explorePanel/SolarSystem\nframe 3\nscene\n";

TEST(SettingsUnderFaults, AWriteThatFailsForWantOfRoomKeepsTheOldValue) {
  TempDir dir;
  const std::string settings = dir.file("settings.json");
  writeScript(settings, "{\"Muted\": 0}\n");
  writeScript(dir.file("full.drive"), kFullDiskScript);
  // No file may grow past zero bytes: the settings write fails with EFBIG.
  expectOldValueSurvives(finish(spawnDrive({"--settings", settings, dir.file("full.drive")}, true)),
                         settings);

  const auto next =
      testing_support::driveBinary("start MainMenuFinal\nsettings\n", {"--settings", settings});
  EXPECT_EQ(next.last("settings")["settings"]["Muted"], 0);
}

TEST(SettingsUnderFaults, AFullFileSystemKeepsTheOldValue) {
  TempDir dir;
  const std::string disk = dir.file("disk");
  std::filesystem::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};

  const std::string settings = disk + "/settings.json";
  writeScript(settings, "{\"Muted\": 0}\n");
  writeScript(dir.file("full.drive"), kFullDiskScript);
  // Fill every block that is left.
  {
    const int fd = ::open((disk + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const std::string byte(1, 'x');
    while (::write(fd, byte.data(), 1) > 0) {
    }
    ::close(fd);
  }
  expectOldValueSurvives(finish(spawnDrive({"--settings", settings, dir.file("full.drive")})),
                         settings);
}

}  // namespace
