// The binary finds its content and assets from its own place: an installed or unpacked tree
// keeps them in <prefix>/share/orrery beside <prefix>/bin, wherever the tree is; a binary in the
// build tree uses the source's content.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/paths.hpp"
#include "support/drive.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct Run {
  int status;
  std::string out;
};

Run run(const std::string& command) {
  FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A tree laid out as `cmake --install` lays it out, with the content's scene folder only.
fs::path installedTree(const TempDir& dir) {
  const fs::path prefix = fs::path(dir.path()) / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "bin" / ORRERY_DATA_FROM_BIN / "content" / "scenes");
  return prefix;
}

TEST(DataDirs, AnInstalledTreeKeepsContentAndAssetsBesideItsBinary) {
  TempDir dir;
  const fs::path prefix = installedTree(dir);
  const auto dirs = orrery::dataDirsFor(prefix / "bin" / "orrery");
  const fs::path data = (prefix / "bin" / ORRERY_DATA_FROM_BIN).lexically_normal();
  EXPECT_TRUE(dirs.installed);
  EXPECT_EQ(dirs.content, data / "content");
  EXPECT_EQ(dirs.assets, data / "assets");
}

TEST(DataDirs, ATreeWithoutContentScenesIsTheBuildTree) {
  TempDir dir;
  const fs::path prefix = fs::path(dir.path()) / "prefix";
  // A share/orrery that is someone else's, or half installed, is not taken for ours.
  fs::create_directories(prefix / "bin" / ORRERY_DATA_FROM_BIN / "content");
  for (const fs::path& exe : {prefix / "bin" / "orrery", fs::path()}) {
    const auto dirs = orrery::dataDirsFor(exe);
    EXPECT_FALSE(dirs.installed) << exe;
    EXPECT_EQ(dirs.content, fs::path(ORRERY_CONTENT_DIR)) << exe;
  }
}

// The real binary, copied into an installed tree and started through a link from elsewhere,
// reports that tree's content as its default.
TEST(DataDirs, TheBinaryFindsItsTreeFromWhereverItIsStarted) {
  TempDir dir;
  const fs::path prefix = installedTree(dir);
  fs::copy_file(ORRERY_BINARY, prefix / "bin" / "orrery");
  fs::create_directories(fs::path(dir.path()) / "elsewhere");
  const fs::path link = fs::path(dir.path()) / "elsewhere" / "orrery";
  fs::create_symlink(prefix / "bin" / "orrery", link);
  const fs::path content = (prefix / "bin" / ORRERY_DATA_FROM_BIN / "content").lexically_normal();
  for (const fs::path& exe : {prefix / "bin" / "orrery", link}) {
    const auto r = run(exe.string() + " --help");
    EXPECT_EQ(r.status, 0) << exe;
    EXPECT_NE(r.out.find("(default: " + content.string() + ")"), std::string::npos) << exe << "\n"
                                                                                    << r.out;
  }
  // The build tree's binary keeps to the source's content.
  const auto r = run(std::string(ORRERY_BINARY) + " --help");
  EXPECT_NE(r.out.find("(default: " + std::string(ORRERY_CONTENT_DIR) + ")"), std::string::npos)
      << r.out;
}

TEST(CommandLine, VersionPrintsTheProjectVersion) {
  const auto r = run(std::string(ORRERY_BINARY) + " --version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("orrery ") + ORRERY_VERSION + "\n");
}

TEST(CommandLine, HelpListsEveryCommandAndOption) {
  const auto r = run(std::string(ORRERY_BINARY) + " --help");
  EXPECT_EQ(r.status, 0);
  for (const char* word :
       {"orrery drive", "orrery check", "--size WxH", "--fullscreen", "--no-ads", "--script FILE",
        "--content DIR", "--settings FILE", "--package ID", "--help", "--version"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word << " missing from\n" << r.out;
  }
}

TEST(CommandLine, AnUnknownCommandFailsWithStatus2AndPrintsNothingOnStdout) {
  const auto r = run(std::string(ORRERY_BINARY) + " fly");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
}

}  // namespace
