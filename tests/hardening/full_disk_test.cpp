// A write that runs out of room part way: every writer of the app says so (the file, what
// failed) and leaves no half-written file where a reader takes it. The disk fills here by a
// limit on the size of any file the writer makes (in a child process, which the limit stays
// in), so each write fails at its first kilobyte as on a full disk.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "engine/file_io.hpp"
#include "platform/common/settings_file.hpp"
#include "render/decoder.hpp"
#include "render/disk_cache.hpp"
#include "render/image.hpp"
#include "support/drive.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr rlim_t kRoom = 1024;

// What a writer reported: whether it said it wrote, and what it said.
struct Outcome {
  bool wrote = true;
  std::string said;
};

// Runs `write` in a child that may make no file larger than kRoom bytes.
Outcome withoutRoom(const std::function<Outcome()>& write) {
  int out[2];
  if (::pipe(out) != 0) return {true, "no pipe"};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG, as on a full disk
    const rlimit limit{kRoom, kRoom};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Outcome o = write();
    const std::string reply = (o.wrote ? "1" : "0") + o.said;
    [[maybe_unused]] const auto n = ::write(out[1], reply.data(), reply.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string reply;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
    reply.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (reply.empty()) return {true, "the writer died"};
  return {reply[0] == '1', reply.substr(1)};
}

render::Image noise(int side) {
  render::Image image{side, side,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
  std::uint32_t x = 12345;
  for (auto& b : image.rgba) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  return image;
}

std::set<std::string> names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

struct Writer {
  const char* name;
  const char* file;    // what it writes, in its folder
  const char* before;  // what the folder holds before it: the file as written earlier, or none
  std::function<Outcome(const std::string& file)> write;
};

const Writer kWriters[] = {
    {"a file", "shot.bin", nullptr,
     [](const std::string& file) {
       Outcome o;
       o.wrote = engine::writeFile(file, std::string(8 * kRoom, 'x'), o.said);
       return o;
     }},
    {"a PNG", "shot.png", nullptr,
     [](const std::string& file) {
       Outcome o;
       o.wrote = render::writePng(file, noise(64), o.said);
       return o;
     }},
    {"a cache file", "earth-0.tex", nullptr,
     [](const std::string& file) {
       Outcome o;
       o.wrote = render::DiskCache::write(file, {noise(32)}, 32, 32, &o.said);
       return o;
     }},
    {"the settings", "settings.json", "{\"Muted\": 1}\n",
     [](const std::string& file) {
       Outcome o;
       platform::SettingsFile settings(file, [&](const std::string& m) {
         o.wrote = false;
         o.said += m;
       });
       settings.setInt(std::string(4 * kRoom, 'k'), 1);
       return o;
     }},
};

TEST(FullDisk, EveryWriterSaysSoAndLeavesNoHalfFileWhereItIsRead) {
  for (const auto& w : kWriters) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    const std::string file = dir.file(w.file);
    if (w.before) dir.write(w.file, w.before);
    const Outcome o = withoutRoom([&] { return w.write(file); });
    EXPECT_FALSE(o.wrote) << "the write was reported as done";
    EXPECT_NE(o.said.find(w.file), std::string::npos) << o.said;
    EXPECT_NE(o.said.find("File too large"), std::string::npos) << o.said;
    EXPECT_EQ(o.said.find('\n'), std::string::npos) << o.said;
    if (w.before) {
      std::ifstream in(file);
      std::stringstream s;
      s << in.rdbuf();
      EXPECT_EQ(s.str(), w.before) << "the file written before is not as it was";
      EXPECT_EQ(names(dir.path()), std::set<std::string>{w.file}) << "a temporary file is left";
    }
  }
  // Where the writer renames a whole file into place, nothing of a failed write is left.
  TempDir dir;
  withoutRoom([&] {
    Outcome o;
    o.wrote = render::DiskCache::write(dir.file("earth-0.tex"), {noise(32)}, 32, 32, &o.said);
    return o;
  });
  EXPECT_TRUE(names(dir.path()).empty());
}

// A map whose decoded levels the cache cannot keep still comes; the cache's fault is said once,
// whether the write was the decode's own or one the worker made later.
TEST(FullDisk, AMapStillComesWhenTheCacheCannotKeepItAndThatIsSaidOnce) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(render::writePng(dir.file("earth.png"), noise(64), error)) << error;
  const std::string cache = dir.file("cache/maps/earth-0.tex");
  const Outcome o = withoutRoom([&] {
    const auto r = render::Decoder::decode(dir.file("earth.png"), 0, true, true, cache);
    if (!r.error.empty() || r.levels.empty()) return Outcome{true, "no map: " + r.error};
    Outcome out{false, r.cacheFault};
    render::Decoder worker(false);
    for (int i = 0; i < 2; ++i) {
      worker.write(cache, r.levels, 64, 64);
      while (worker.work()) {
      }
      out.said += "|" + worker.writeFault();
    }
    return out;
  });
  // What the decode said, then what the worker said after each of its two writes.
  std::vector<std::string> said;
  std::istringstream parts(o.said + "|");
  for (std::string part; std::getline(parts, part, '|');) said.push_back(part);
  ASSERT_EQ(said.size(), 3u) << o.said;
  EXPECT_EQ(said[0], cache + ".part: cannot write (File too large)");
  EXPECT_EQ(said[1], cache + ".part: cannot write (File too large)");
  EXPECT_EQ(said[2], "") << "a full disk is said once";
}

TEST(FullDisk, ADeviceThatIsFullFailsTheWriteToo) {
  std::string error;
  EXPECT_FALSE(engine::writeFile("/dev/full", "bytes", error));
  EXPECT_EQ(error, "/dev/full: cannot write (No space left on device)");
  EXPECT_FALSE(render::writePng("/dev/full", noise(4), error));
  EXPECT_EQ(error, "/dev/full: cannot write (No space left on device)");
}

}  // namespace
