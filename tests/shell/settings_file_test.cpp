// The settings file behind "Muted": broken files and an unwritable folder never stop the app,
// and a value that was stored is never lost to a failed or interrupted write.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/common/settings_file.hpp"
#include "shell_support.hpp"

namespace {

using shell_test::Json;
using testing_support::drive;
using testing_support::DriveOptions;
using testing_support::TempDir;

std::string read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The names in the folder, for what a write leaves behind.
std::set<std::string> names(const TempDir& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    out.insert(e.path().filename().string());
  return out;
}

int warnings(const std::string& err) {
  int n = 0;
  for (std::size_t at = 0; (at = err.find("orrery: warning:", at)) != std::string::npos; ++at) ++n;
  return n;
}

// Launches the menu with `file` as the settings file, mutes, and reports what it saw.
testing_support::DriveResult launchAndMute(const std::string& file) {
  DriveOptions options;
  options.settings = file;
  return drive(
      "start MainMenuFinal\nframe\nvolume\nsettings\nclick /Canvas/settingButton\n"
      "click /Canvas/settingPanel/MusicToggle\nvolume\nsettings\nclick "
      "/Canvas/settingPanel/MusicToggle\nvolume\n"
      "settings\n",
      options);
}

struct Broken {
  const char* what;
  std::string bytes;
};

const Broken kBroken[] = {
    {"empty", ""},
    {"truncated", "{\n  \"Muted\": 1,\n  \"Ot"},
    {"binary garbage", std::string("\x7f"
                                   "ELF\x02\x01\x01\0\0\xff\xfe\x80 \x1b[2J",
                                   17)},
    {"not an object", "[1, 2, 3]"},
};

TEST(SettingsFile, ABrokenFileCountsAsEmptyWithOneWarningAndIsKeptAsideNotOverwritten) {
  for (const auto& b : kBroken) {
    SCOPED_TRACE(b.what);
    TempDir dir;
    dir.write("settings.json", b.bytes);
    const auto r = launchAndMute(dir.file("settings.json"));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto volumes = r.printed("volume");
    EXPECT_EQ(volumes[0]["volume"], 1.0) << "defaults: sound on";
    EXPECT_EQ(r.printed("settings")[0]["settings"], Json::object());
    EXPECT_EQ(volumes[1]["volume"], 0.0) << "the app goes on and mutes";
    EXPECT_EQ(volumes[2]["volume"], 1.0);
    EXPECT_EQ(warnings(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("unreadable; it is kept as " + dir.file("settings.json.broken")),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Json::parse(read(dir.file("settings.json"))), (Json{{"Muted", 0}}));
    EXPECT_EQ(read(dir.file("settings.json.broken")), b.bytes) << "the broken file, byte for byte";
    EXPECT_EQ(names(dir), (std::set<std::string>{"settings.json", "settings.json.broken"}));
  }
}

TEST(SettingsFile, ABrokenFileIsKeptAsideOnceAndANewLaunchIsAFirstOne) {
  TempDir dir;
  dir.write("settings.json", "{\"Muted\": 1,");
  std::vector<std::string> warned;
  platform::SettingsFile settings(dir.file("settings.json"),
                                  [&](const std::string& m) { warned.push_back(m); });
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("kept as"), std::string::npos) << warned[0];
  EXPECT_FALSE(std::filesystem::exists(dir.file("settings.json")));
  settings.reload();
  settings.reload();
  EXPECT_EQ(warned.size(), 1u) << "with the broken file aside, a new launch is a first one";
  settings.setInt("Muted", 0);
  EXPECT_EQ(read(dir.file("settings.json.broken")), "{\"Muted\": 1,");
  EXPECT_EQ(Json::parse(read(dir.file("settings.json"))), (Json{{"Muted", 0}}));
}

TEST(SettingsFile, WhatStandsInTheFilesPlaceIsNeitherMovedNorReplaced) {
  // A folder cannot be read, nor a device; neither is the app's to move or replace.
  TempDir dir;
  std::filesystem::create_directory(dir.file("settings.json"));
  std::vector<std::string> warned;
  const auto warn = [&](const std::string& m) { warned.push_back(m); };
  platform::SettingsFile folder(dir.file("settings.json"), warn);
  folder.setInt("Muted", 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("settings.json")));
  EXPECT_EQ(names(dir), std::set<std::string>{"settings.json"});
  ASSERT_EQ(warned.size(), 2u);
  EXPECT_EQ(warned[0].find("kept as"), std::string::npos) << warned[0];
  EXPECT_NE(warned[1].find("Is a directory"), std::string::npos) << warned[1];
  EXPECT_EQ(folder.getInt("Muted"), 1) << "kept for the run";

  // A socket stands in for a device here: a test must never risk the real /dev/null.
  TempDir other;
  const std::string socketPath = other.file("settings.json");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::vector<std::string> warnedDevice;
  platform::SettingsFile device(socketPath,
                                [&](const std::string& m) { warnedDevice.push_back(m); });
  device.setInt("Muted", 1);
  struct stat after {};
  ASSERT_EQ(::stat(socketPath.c_str(), &after), 0);
  EXPECT_TRUE(S_ISSOCK(after.st_mode)) << "the socket was replaced";
  EXPECT_EQ(names(other), std::set<std::string>{"settings.json"});
  ASSERT_FALSE(warnedDevice.empty());
  EXPECT_NE(warnedDevice.back().find("cannot write"), std::string::npos) << warnedDevice.back();
  ::close(sock);
}

// Two instances of the app writing at once: every file a reader finds is whole, and neither
// writer fails.
TEST(SettingsFile, TwoWritersAtOnceNeverLeaveABrokenFile) {
  TempDir dir;
  const std::string file = dir.file("settings.json");
  dir.write("settings.json", "{\"Muted\": 0}\n");
  constexpr int kWrites = 60;
  std::atomic<int> writing{2};
  std::vector<std::string> warned[2];
  Json wrote[2];
  auto writer = [&](int who) {
    platform::SettingsFile settings(file,
                                    [&, who](const std::string& m) { warned[who].push_back(m); });
    // Texts of different lengths, so that one written into the other would show.
    const std::string key = who == 0 ? "Muted" : std::string(300, 'k');
    for (int i = 0; i < kWrites; ++i) settings.setInt(key, i * (who == 0 ? 1 : 100001));
    for (const auto& [k, v] : settings.values()) wrote[who][k] = v;
    --writing;
  };
  std::thread a(writer, 0), b(writer, 1);
  int reads = 0;
  std::vector<std::string> broken;
  while (writing > 0) {
    const std::string text = read(file);
    ++reads;
    const auto j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || j.empty()) broken.push_back(text);
  }
  a.join();
  b.join();
  EXPECT_TRUE(broken.empty()) << broken.size() << " of " << reads << " reads found a broken file, "
                              << "such as \"" << broken.front() << "\"";
  EXPECT_TRUE(warned[0].empty()) << warned[0].front();
  EXPECT_TRUE(warned[1].empty()) << warned[1].front();
  const auto last = Json::parse(read(file), nullptr, false);
  EXPECT_TRUE(last == wrote[0] || last == wrote[1]) << "the last write, whole: " << read(file);
  EXPECT_EQ(names(dir), std::set<std::string>{"settings.json"}) << "no temporary file is left";
}

TEST(SettingsFile, ValuesThatAreNotIntegersAreIgnoredAndTheIntegersBesideThemKept) {
  for (const char* muted : {"\"yes\"", "1.5", "true", "null", "[1]", "{\"on\": 1}", "1e30",
                            "4294967296", "18446744073709551615", "-2147483649"}) {
    SCOPED_TRACE(muted);
    TempDir dir;
    dir.write("settings.json", std::string("{\"Muted\": ") + muted + ", \"Other\": 3}");
    const auto r = launchAndMute(dir.file("settings.json"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.printed("volume")[0]["volume"], 1.0)
        << "a Muted that is no integer counts as absent";
    EXPECT_EQ(r.printed("settings")[0]["settings"], (Json{{"Other", 3}}));
    EXPECT_EQ(r.printed("volume")[1]["volume"], 0.0);
    EXPECT_EQ(warnings(r.err), 1) << r.err;
    EXPECT_EQ(Json::parse(read(dir.file("settings.json"))), (Json{{"Muted", 0}, {"Other", 3}}))
        << "the other stored value is not lost";
  }
}

TEST(SettingsFile, AnUnwritableFolderKeepsValuesInMemoryWithOneWarning) {
  TempDir dir;
  // Unwritable for anyone, root included: the folder's place is taken by a plain file.
  dir.write("not-a-folder", "x");
  const auto r = launchAndMute(dir.file("not-a-folder/orrery/settings.json"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.printed("volume")[1]["volume"], 0.0);
  EXPECT_EQ(r.printed("settings")[1]["settings"], (Json{{"Muted", 1}})) << "kept for the run";
  EXPECT_EQ(r.printed("volume")[2]["volume"], 1.0);
  EXPECT_EQ(warnings(r.err), 1) << "one warning for two failed writes: " << r.err;
  EXPECT_NE(r.err.find("kept for this run only"), std::string::npos) << r.err;
}

TEST(SettingsFile, AFailedWriteLeavesTheStoredFileAsItWas) {
  TempDir dir;
  const std::string stored = "{\n  \"Muted\": 1,\n  \"Other\": 4\n}\n";
  dir.write("settings.json", stored);
  std::vector<std::string> warned;
  platform::SettingsFile settings(dir.file("settings.json"),
                                  [&](const std::string& m) { warned.push_back(m); });
  EXPECT_EQ(settings.getInt("Muted"), 1);
  {
    // No file may grow past 0 bytes (root included), so each write fails before its rename, as
    // on a full disk.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    settings.setInt("Muted", 0);
    settings.setInt("Muted", 1);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_EQ(read(dir.file("settings.json")), stored);
  EXPECT_EQ(names(dir), std::set<std::string>{"settings.json"}) << "the failed write cleaned up";
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("(File too large)"), std::string::npos) << warned[0];
  EXPECT_EQ(settings.getInt("Muted"), 1);
}

TEST(SettingsFile, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  // What a write interrupted before its rename leaves: a stray temporary file, never read (nor
  // removed: it may be another instance's, still being written).
  dir.write("settings.json.tmp", "{\"Muted\": 1");
  std::vector<std::string> warned;
  const auto warn = [&](const std::string& m) { warned.push_back(m); };
  {
    platform::SettingsFile settings(dir.file("settings.json"), warn);
    EXPECT_EQ(settings.getInt("Muted"), std::nullopt) << "a missing file is a first launch";
    settings.setInt("Muted", 1);
    settings.setInt("Volume", -7);
  }
  EXPECT_EQ(names(dir), (std::set<std::string>{"settings.json", "settings.json.tmp"}));
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("settings.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the reader's own file";
  platform::SettingsFile again(dir.file("settings.json"), warn);
  EXPECT_EQ(again.getInt("Muted"), 1);
  EXPECT_EQ(again.getInt("Volume"), -7);
  EXPECT_TRUE(warned.empty());
}

TEST(SettingsFile, TheSameFaultInTheSameFileIsReportedOnce) {
  TempDir dir;
  dir.write("settings.json", "{garbled");
  std::vector<std::string> warned;
  platform::SettingsFile settings(dir.file("settings.json"),
                                  [&](const std::string& m) { warned.push_back(m); });
  settings.reload();  // a second launch in one process, as the driver's runs are
  EXPECT_EQ(warned.size(), 1u);
  settings.setInt("Muted", 1);
  dir.write("settings.json", "{garbled again");
  settings.reload();
  EXPECT_EQ(warned.size(), 2u) << "a file that went bad after a sound write is news";
}

TEST(SettingsFile, TheDesktopFileFollowsTheXdgConvention) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/config", "/home/r", "/x/config/orrery/settings.json"},
      {nullptr, "/home/r", "/home/r/.config/orrery/settings.json"},
      {"", "/home/r", "/home/r/.config/orrery/settings.json"},
      {"relative/config", "/home/r", "/home/r/.config/orrery/settings.json"},  // must be absolute
  };
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  for (const auto& c : cases) {
    if (c.xdg)
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(platform::defaultSettingsPath(), c.expected);
  }
  if (savedXdg)
    ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  if (savedHome) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace

namespace {

TEST(SettingsFile, WhatItDoesNotUnderstandSurvivesAWrite) {
  TempDir dir;
  dir.write("settings.json",
            R"({"Muted": 1, "Theme": "dark", "Window": {"w": 3, "h": [1, 2]}, "Big": 1e30})");
  std::vector<std::string> warned;
  platform::SettingsFile settings(dir.file("settings.json"),
                                  [&](const std::string& m) { warned.push_back(m); });
  settings.setInt("Muted", 0);
  EXPECT_EQ(nlohmann::json::parse(read(dir.file("settings.json"))),
            nlohmann::json::parse(R"({"Muted": 0, "Theme": "dark", "Window": {"w": 3, "h": [1, 2]},
                                      "Big": 1e30})"));
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_NE(warned[0].find("kept as they are"), std::string::npos) << warned[0];
}

TEST(SettingsFile, EachBrokenFileIsKeptUnderANameOfItsOwn) {
  TempDir dir;
  const char* broken[] = {"{\"Muted\": 1,", "[first]",
                          "\x7f"
                          "ELF"};
  for (const char* b : broken) {
    dir.write("settings.json", b);
    platform::SettingsFile settings(dir.file("settings.json"), [](const std::string&) {});
  }
  EXPECT_EQ(read(dir.file("settings.json.broken")), broken[0]) << "the first kept was replaced";
  EXPECT_EQ(read(dir.file("settings.json.broken-2")), broken[1]);
  EXPECT_EQ(read(dir.file("settings.json.broken-3")), broken[2]);
  EXPECT_FALSE(std::filesystem::exists(dir.file("settings.json")));
}

TEST(SettingsFile, ALinkIsWrittenThroughToItsTarget) {
  struct LinkCase {
    const char* name;
    const char* target;  // where the link points, from the folder of the link
    bool targetThere;
  };
  for (const LinkCase c : {LinkCase{"a file elsewhere", "kept/settings.json", true},
                           LinkCase{"a file not made yet", "kept/settings.json", false},
                           LinkCase{"a link to a link", "second", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::filesystem::create_directory(dir.file("kept"));
    if (c.targetThere) dir.write("kept/settings.json", "{\"Muted\": 1}\n");
    if (std::string(c.target) == "second")
      std::filesystem::create_symlink("kept/settings.json", dir.file("second"));
    std::filesystem::create_symlink(c.target, dir.file("settings.json"));
    std::vector<std::string> warned;
    platform::SettingsFile settings(dir.file("settings.json"),
                                    [&](const std::string& m) { warned.push_back(m); });
    EXPECT_EQ(settings.getInt("Muted"), c.targetThere ? std::optional<int>(1) : std::nullopt);
    settings.setInt("Muted", 0);
    EXPECT_TRUE(warned.empty()) << warned.front();
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("settings.json"))) << "the link was replaced";
    EXPECT_EQ(Json::parse(read(dir.file("kept/settings.json"))), (Json{{"Muted", 0}}));
    std::set<std::string> expected{"kept", "settings.json"};
    if (std::string(c.target) == "second") expected.insert("second");
    EXPECT_EQ(names(dir), expected) << "a temporary file is left beside the link";
    std::set<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("kept")))
      kept.insert(e.path().filename().string());
    EXPECT_EQ(kept, std::set<std::string>{"settings.json"}) << "a temporary file is left there";
  }
}

TEST(SettingsFile, TemporaryFilesOfWritesCutShortAreSweptAtTheStart) {
  TempDir dir;
  dir.write("settings.json", "{\"Muted\": 1}\n");
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  for (const char* name :
       {"settings.json.tmp-a1b2c3", "settings.json.tmp-d4e5f6", "settings.json.tmp-fresh1",
        "other.json.tmp-a1b2c3", "settings.json.tmp-toolong"}) {
    dir.write(name, "{\"Mu");
  }
  for (const char* name : {"settings.json.tmp-a1b2c3", "settings.json.tmp-d4e5f6",
                           "other.json.tmp-a1b2c3", "settings.json.tmp-toolong"})
    std::filesystem::last_write_time(dir.file(name), old);
  platform::SettingsFile settings(dir.file("settings.json"), [](const std::string&) {});
  EXPECT_EQ(names(dir),
            (std::set<std::string>{"settings.json", "settings.json.tmp-fresh1",
                                   "other.json.tmp-a1b2c3", "settings.json.tmp-toolong"}))
      << "only this file's own stale temporaries go; one being written now stays";
  EXPECT_EQ(settings.getInt("Muted"), 1);
}

}  // namespace
