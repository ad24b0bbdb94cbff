// Where a host on a desktop keeps its settings and caches: the XDG rules, relative values
// ignored, with $HOME's own folders after them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "app/host/host_core.hpp"
#include "support/drive.hpp"

namespace {

// Sets the environment for one case and puts it back afterwards.
class Environment {
 public:
  // Only the first call for a name saves its value, so setting it twice in one case still restores
  // what stood before the case. A null value removes the variable, which is not the same as
  // setting it to an empty string.
  void set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // The value is copied into a string at once, because the pointer from getenv may no longer
      // hold after setenv.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was not set before is removed again, not left empty. As a destructor this also
  // runs when an ASSERT leaves the test early.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// A null `xdg` stands for variables that are not set and "" for ones set to nothing; the table
// expects $HOME's folders for both.
struct PathCase {
  const char* name;
  const char* xdg;  // XDG_CONFIG_HOME and XDG_CACHE_HOME alike
  const char* home;
  const char* settings;
  const char* cache;
};

const PathCase kPaths[] = {
    {"absolute XDG folders", "/x/base", "/home/r", "/x/base/orrery/settings.json",
     "/x/base/orrery"},
    {"a relative XDG folder is ignored", "rel/config", "/home/r",
     "/home/r/.config/orrery/settings.json", "/home/r/.cache/orrery"},
    {"a dot-relative one too", "./here", "/home/r", "/home/r/.config/orrery/settings.json",
     "/home/r/.cache/orrery"},
    {"empty XDG folders", "", "/home/r", "/home/r/.config/orrery/settings.json",
     "/home/r/.cache/orrery"},
    {"no XDG folders", nullptr, "/home/r", "/home/r/.config/orrery/settings.json",
     "/home/r/.cache/orrery"},
};

TEST(HostPaths, FollowTheXdgRules) {
  for (const auto& c : kPaths) {
    SCOPED_TRACE(c.name);
    Environment env;
    env.set("XDG_CONFIG_HOME", c.xdg);
    env.set("XDG_CACHE_HOME", c.xdg);
    env.set("HOME", c.home);
    EXPECT_EQ(app::HostCore::settingsPath(), std::filesystem::path(c.settings));
    EXPECT_EQ(app::HostCore::cachePath(), std::filesystem::path(c.cache));
  }
}

// The temporary folder is every user's: the settings' folder there is one of this user's own,
// made 0700 by us, and one that someone else could have made or can enter is not used.
struct PrivateCase {
  const char* name;
  void (*prepare)(const std::filesystem::path& folder);
  bool used;
};

// Each `prepare` gets a path where nothing stands yet. The 0755 case needs its chmod because the
// mode given to mkdir is cut by the umask, while chmod sets it exactly.
const PrivateCase kPrivate[] = {
    {"missing: made 0700", [](const std::filesystem::path&) {}, true},
    {"ours and 0700 already", [](const std::filesystem::path& f) { ::mkdir(f.c_str(), 0700); },
     true},
    {"open to others (0755)",
     [](const std::filesystem::path& f) {
       ::mkdir(f.c_str(), 0700);
       ::chmod(f.c_str(), 0755);
     },
     false},
    {"a link to a folder of ours",
     [](const std::filesystem::path& f) {
       // The link's target is itself a 0700 folder of this user, so the link is the only thing
       // that can rule this case out.
       const auto elsewhere = f.parent_path() / "elsewhere";
       ::mkdir(elsewhere.c_str(), 0700);
       std::filesystem::create_directory_symlink(elsewhere, f);
     },
     false},
    {"a file in its place", [](const std::filesystem::path& f) { std::ofstream(f) << "x"; }, false},
};

TEST(HostPaths, WithoutAHomeSettingsGoToAPrivateFolderOrLastTheRunAndNothingIsCached) {
  for (const auto& c : kPrivate) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir tmp;
    Environment env;
    // Relative XDG values and no HOME leave TMPDIR as the only place to go. For user 1000 the
    // folder is then orrery-1000 inside it.
    env.set("XDG_CONFIG_HOME", "rel/config");
    env.set("XDG_CACHE_HOME", "rel/cache");
    env.set("HOME", nullptr);
    env.set("TMPDIR", tmp.path().c_str());
    const auto folder =
        std::filesystem::path(tmp.path()) / ("orrery-" + std::to_string(::getuid()));
    c.prepare(folder);
    const auto settings = app::HostCore::settingsPath();
    if (c.used) {
      EXPECT_EQ(settings, folder / "settings.json");
      struct stat st {};
      // lstat looks at the entry itself and does not follow a link, so S_ISDIR holds only for a
      // real folder.
      ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
      EXPECT_TRUE(S_ISDIR(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    } else {
      EXPECT_TRUE(settings.empty()) << settings << ": settings are not kept between runs";
    }
    // This holds in every case, also where the settings did get their private folder.
    EXPECT_TRUE(app::HostCore::cachePath().empty());
  }
}

}  // namespace
