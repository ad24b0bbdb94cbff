// The reader monkey: a seed plays the same run twice, the run reaches the scenes, and a fault
// the reader's input brings about is reported with the event that caused it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/monkey/monkey.hpp"
#include "support/drive.hpp"

namespace {

monkey::Options options(std::uint64_t seed, std::uint64_t events) {
  monkey::Options o;
  o.seed = seed;
  o.events = events;
  o.content = ORRERY_CONTENT_DIR;
  o.assets = ORRERY_ASSET_DIR;
  return o;
}

TEST(Monkey, TheSameSeedPlaysTheSameRunAndVisitsTheScenes) {
  const monkey::Report a = monkey::run(options(1234, 2000));
  const monkey::Report b = monkey::run(options(1234, 2000));
  EXPECT_EQ(a.events, 2000u);
  EXPECT_EQ(a.trace, b.trace);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.launches, b.launches);
  EXPECT_EQ(a.scenes, b.scenes);
  EXPECT_EQ(a.faultCount, b.faultCount);
  ASSERT_EQ(a.faults.size(), b.faults.size());
  for (std::size_t i = 0; i < a.faults.size(); ++i) {
    EXPECT_EQ(a.faults[i].step, b.faults[i].step);
    EXPECT_EQ(a.faults[i].event, b.faults[i].event);
  }
  // The menu and several topic screens, reached by pressing controls.
  EXPECT_TRUE(a.scenes.count("MainMenuFinal"));
  EXPECT_GE(a.scenes.size(), 5u);
  EXPECT_EQ(a.faultCount, 0u) << (a.faults.empty() ? "" : a.faults.front().event);

  const monkey::Report other = monkey::run(options(1235, 2000));
  EXPECT_NE(other.trace, a.trace);
}

// What the monkey played is a script the driver replays to the same scenes and the same end.
TEST(Monkey, ItsScriptReplaysThroughTheDriver) {
  std::ostringstream script;
  monkey::Options o = options(77, 1500);
  o.script = &script;
  const monkey::Report r = monkey::run(o);
  const auto replay = testing_support::drive(script.str() + "events\nscene\n");
  ASSERT_EQ(replay.status, 0) << replay.err;
  const auto& events = replay.events();
  std::map<std::string, std::uint64_t> scenes;
  std::uint64_t starts = 0;
  for (const auto& line : testing_support::ofKind(events, "loaded")) ++scenes[line["scene"]];
  std::istringstream lines(script.str());
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind("start ", 0) == 0) ++scenes[l.substr(6)], ++starts;
  }
  EXPECT_EQ(scenes, r.scenes);
  EXPECT_EQ(starts, r.launches);
  EXPECT_EQ(testing_support::ofKind(events, "fault").size(), r.faultCount);
}

TEST(Monkey, AFaultIsReportedWithTheEventThatCausedIt) {
  // A menu whose quit panel slot the content left empty: the back key on the menu faults.
  testing_support::TempDir dir;
  const std::filesystem::path content = std::filesystem::path(dir.path()) / "content";
  std::filesystem::copy(ORRERY_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const auto menu = content / "scenes" / "MainMenuFinal.json";
  std::ifstream in(menu);
  std::stringstream text;
  text << in.rdbuf();
  std::string scene = text.str();
  const std::string slot = "\"QuitPanel\": \"/Canvas/QuitPanel\",";
  ASSERT_NE(scene.find(slot), std::string::npos);
  scene.erase(scene.find(slot), slot.size());
  std::ofstream(menu) << scene;

  monkey::Options o = options(99, 1500);
  o.content = content;
  const monkey::Report r = monkey::run(o);
  ASSERT_GT(r.faultCount, 0u);
  ASSERT_FALSE(r.faults.empty());
  bool backOnMenu = false;
  for (const monkey::Fault& f : r.faults) {
    EXPECT_GE(f.step, 1u);
    EXPECT_LE(f.step, r.events);
    EXPECT_FALSE(f.command.empty());
    if (f.scene == "MainMenuFinal" && f.command == "key back" &&
        f.event.find("QuitPanel") != std::string::npos) {
      backOnMenu = true;
    }
  }
  EXPECT_TRUE(backOnMenu) << r.faults.front().command << ": " << r.faults.front().event;

  std::ostringstream out;
  monkey::print(r, out);
  const std::string printed = out.str();
  EXPECT_NE(printed.find("step " + std::to_string(r.faults.front().step)), std::string::npos);
  EXPECT_NE(printed.find(" failed\n"), std::string::npos);
  EXPECT_NE(printed.find(std::to_string(r.faultCount) + " failed\n"), std::string::npos);
}

// The command as a person runs it: a summary that ends in the pass line, exit 0 without faults.
TEST(Monkey, TheCommandPrintsItsSummaryAndExitsZeroWithoutFaults) {
  const std::string command = std::string(ORRERY_BINARY) + " monkey --seed 5 --events 500";
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("scenes visited"), std::string::npos) << out;
  EXPECT_NE(out.find("memory: peak "), std::string::npos) << out;
  const auto last = out.rfind('\n', out.size() - 2);
  EXPECT_EQ(out.substr(last + 1), "500 passed, 0 failed\n") << out;

  for (const char* bad : {" monkey --events many", " monkey --minutes -1", " monkey --seed"}) {
    const std::string c = std::string(ORRERY_BINARY) + bad + " 2>/dev/null";
    FILE* q = ::popen(c.c_str(), "r");
    ASSERT_NE(q, nullptr);
    while (std::fread(buf, 1, sizeof buf, q)) {
    }
    const int s = ::pclose(q);
    EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 2) << bad;
  }
}

}  // namespace
