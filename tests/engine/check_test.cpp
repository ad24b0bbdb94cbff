// `orrery check` loads every scene of a content folder and reports each fault.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/drive.hpp"

namespace {

struct Run {
  int status;
  std::string out;
};

Run check(const std::string& content) {
  const std::string cmd = std::string(ORRERY_BINARY) + " check --content " + content + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(Check, ReportsEveryBadSceneAndFailsWithStatus2) {
  testing_support::TempDir content;
  content.write("scenes/Good.json", R"({"objects": [{"name": "A"}]})");
  content.write("scenes/Bad1.json", R"({"objects": [{"name": "A", "active": 0}]})");
  content.write("scenes/Bad2.json", "{");
  const auto r = check(content.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Bad1.json: /objects/0/active"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Bad2.json: parse error at line 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 of 3 scenes sound"), std::string::npos) << r.out;
}

TEST(Check, AHostileSceneIsOneLineAndTheOthersAreStillChecked) {
  testing_support::TempDir content;
  content.write("scenes/A.json", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})");
  content.write("scenes/B.json", R"({"objects": [{"name": "B", "scale": [1, 1e300, 1]}]})");
  content.write("scenes/C.json", "{\"objects\": [{\"name\": \"\xc3\x28\"}]}");
  content.write("scenes/D.json", R"({"objects": [{"name": "D"}]})");
  const auto r = check(content.path());
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find(content.file("scenes/A.json") +
                       ": /objects/0/position/0: the number 1e999 is out of range\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(content.file("scenes/B.json") +
                       ": /objects/0/scale/1: the number 1e+300 is out of range\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(content.file("scenes/C.json") + ": parse error at line 1"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("D: 1 objects\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 of 4 scenes sound"), std::string::npos) << r.out;
}

TEST(Check, WarnsWhereAMusicHolderIsNotARootAndStillPasses) {
  testing_support::TempDir content;
  content.write("scenes/Menu.json", R"({"objects": [{"name": "Canvas", "children": [
    {"name": "Music", "behaviours": [{"class": "MusicOnOff"}]}]},
    {"name": "Root", "behaviours": [{"class": "MusicOnOff"}]}]})");
  const auto r = check(content.path());
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string warning = "orrery check: warning: " + content.file("scenes/Menu.json") +
                              ": /Canvas/Music: MusicOnOff keeps its object across scene loads";
  EXPECT_NE(r.out.find(warning), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("warning", r.out.find(warning) + warning.size()), std::string::npos)
      << "a holder that is a root is not warned of: " << r.out;
  EXPECT_NE(r.out.find("1 of 1 scenes sound"), std::string::npos) << r.out;
}

TEST(Check, TheShippedContentIsSound) {
  const auto r = check(ORRERY_CONTENT_DIR);
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
