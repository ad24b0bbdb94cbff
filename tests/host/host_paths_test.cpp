// Where a host on a desktop keeps its settings and caches: the XDG rules, relative values
// ignored, with $HOME's own folders after them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "app/host/host_core.hpp"

namespace {

// Sets the environment for one case and puts it back afterwards.
class Environment {
 public:
  void set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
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

TEST(HostPaths, WithoutAHomeSettingsGoToTheTemporaryFolderAndNothingIsCached) {
  Environment env;
  env.set("XDG_CONFIG_HOME", "rel/config");
  env.set("XDG_CACHE_HOME", "rel/cache");
  env.set("HOME", nullptr);
  EXPECT_EQ(app::HostCore::settingsPath(),
            std::filesystem::temp_directory_path() / "orrery" / "settings.json");
  EXPECT_TRUE(app::HostCore::cachePath().empty());
}

}  // namespace
