// Bad script lines: each stops the driver with exit status 2 and one line on standard error
// naming the script line and what is wrong; the rest of the script does not run.
#include <gtest/gtest.h>

#include "probe.hpp"
#include "support/drive.hpp"

namespace {

using testing_support::drive;
using testing_support::driveBinary;

struct BadLine {
  const char* kind;
  const char* line;
  const char* what;
};
// GoogleTest prints a case by this, not as a dump of its bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
  *os << c.kind;
}

const BadLine kBadLines[] = {
    {"unknown command", "fly away", "unknown command \"fly\""},
    {"unclosed quote", "field Probe.note \"never closed", "not closed"},
    {"missing argument", "set Probe.a", "usage: set REF on|off"},
    {"too many arguments", "events now", "usage: events"},
    {"not a number", "frame 2 fast", "DT must be a number"},
    {"negative count", "frame -1", "N must be a whole number"},
    {"unknown scene", "start Atlantis", "no scene named \"Atlantis\""},
    {"scene name that is a path", "start ../../etc/passwd", "no scene named"},
    {"unknown class", "press Nope.Mark", "no behaviour class named \"Nope\""},
    {"class not in the scene", "state SceneChanger", "no SceneChanger behaviour in the scene"},
    {"index past the last", "state Probe#1", "no Probe#1 behaviour"},
    {"unknown operation", "press Probe.Fly", "Probe has no operation \"Fly\""},
    {"unknown slot", "set Probe.z on", "Probe has no slot \"z\""},
    {"empty slot", "set Probe.b off", "slot \"Probe.b\" references no existing object"},
    {"unknown path", "set /Nowhere on", "no object at path \"/Nowhere\""},
    {"private or unknown field", "field Probe.secret 3", "no field \"secret\""},
    {"field of the wrong shape", "field Probe.speed 1 2 3", "takes one number"},
    {"unknown part", "strip Probe wings", "no part \"wings\""},
    {"bad ads word", "ads primary maybe", "usage: ads"},
    {"card of no topic", "card jupiter", "no card for \"jupiter\"; the topics are solar-system"},
    {"card without a topic", "card", "usage: card TOPIC|none"},
    {"non-integer setting", "setting Muted loud", "VALUE must be an integer"},
    // Numbers too large for their type, and texts that are not UTF-8.
    {"behaviour index too large for its type", "press Probe#99999999999999999999999.Mark",
     "the number after '#' is too large"},
    {"behaviour index too large in a slot", "set Probe#99999999999999999999999.a on",
     "the number after '#' is too large"},
    {"behaviour index that is no number", "state Probe#x", "must be a whole number"},
    {"setting name that is not UTF-8", "setting \xff\xfe 1", "KEY must be UTF-8 text"},
    {"setting value too large", "setting Muted 99999999999999999999999",
     "VALUE must be an integer"},
    {"setting value beyond an int", "setting Muted 2147483648", "VALUE must be an integer"},
    {"count too large", "frame 99999999999", "N must be a whole number"},
    // Frame counts are held to an hour, as `wait` is: the largest int would run for a year.
    {"frames beyond an hour", "frame 2147483647", "N is from 0 to 216000 frames"},
    {"frames just beyond an hour", "frame 216001 0", "N is from 0 to 216000 frames"},
    {"back key held beyond an hour", "key back 2147483647", "N is from 0 to 216000 frames"},
    {"drag beyond an hour", "drag Probe 1 1 2147483647", "N is from 0 to 216000 frames"},
    {"press held beyond an hour", "press-at 10 10 2147483647", "N is from 0 to 216000 frames"},
    {"number beyond a float", "dt 1e39", "SECONDS must be a number"},
    {"number that is not finite", "field Probe.speed inf", "VALUE must be a number"},
    {"touch id too large", "touch 99999999999 began 0 0 0 0", "I must be a whole number"},
    {"screen too large", "screen 99999999999 10", "W must be a whole number"},
    {"point beyond a float", "place Probe 1 1e99 0", "Y must be a number"},
};

class BadScriptLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScriptLine, ExitsWithStatus2NamingTheLine) {
  const BadLine& c = GetParam();
  const auto r =
      drive(std::string("fixture Probe\nclear Probe.b\n# a comment\n\n") + c.line + "\nscene\n");
  EXPECT_EQ(r.status, 2) << c.kind;
  EXPECT_EQ(r.err.rfind("orrery drive: line 5: ", 0), 0u) << c.kind << ": " << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
  EXPECT_NE(r.err.find(c.what), std::string::npos) << c.kind << ": " << r.err;
  EXPECT_TRUE(r.printed("scene").empty()) << "the rest of the script must not run";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadScriptLine, ::testing::ValuesIn(kBadLines), [](const auto& p) {
  std::string n = p.param.kind;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
});

TEST(DriveScript, ACommandBeforeAnyRunIsAnError) {
  const auto r = drive("frame\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 1: no app is running"), std::string::npos) << r.err;
}

TEST(DriveScript, FaultsAreEventsAndTheScriptGoesOn) {
  const auto r = drive("fixture Probe\nclear Probe.c\npress Probe.ShowAll\nstate Probe\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto faults = testing_support::ofKind(r.events(), "fault");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0]["in"], "Probe.ShowAll");
  EXPECT_EQ(faults[0]["slot"], "c");
  EXPECT_EQ(r.last("state")["slots"],
            (testing_support::Json{{"a", true}, {"b", true}, {"c", nullptr}, {"d", true}}));
}

TEST(DriveScript, TheBinaryReportsABadLineWithStatus2AndPrintsWhatCameBefore) {
  const auto r = driveBinary("describe SceneChanger\nbogus\ndescribe ad_manager\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "orrery drive: line 2: unknown command \"bogus\"\n");
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0]["describe"], "SceneChanger");
}

TEST(DriveScript, TheBinaryExitsWith2OnNumbersTooLargeAndNamesThatAreNotUtf8) {
  for (const char* line : {"state Probe#99999999999999999999999",
                           "press MusicOnOff#99999999999999999999999.op", "setting \xff\xfe 1"}) {
    SCOPED_TRACE(line);
    const auto r = driveBinary(std::string("fixture MusicOnOff\n") + line + "\nscene\n");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.rfind("orrery drive: line 2: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(DriveScript, TextsThatAreNotUtf8ArePrintedWithReplacementCharacters) {
  // A text field takes any bytes; the event that carries it must still print.
  const auto r =
      drive("fixture ad_manager\nfield ad_manager.banner_id \"b\xff\xfe\"\nframe\nevents\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto calls = testing_support::ofKind(r.events(), "ad");
  ASSERT_FALSE(calls.empty()) << testing_support::Json(r.events()).dump();
  EXPECT_NE(calls[0].dump().find("b\xef\xbf\xbd\xef\xbf\xbd"), std::string::npos)
      << calls[0].dump();
}

TEST(DriveScript, BackKeyHeldForSeveralFramesActsOnce) {
  const auto r = drive("fixture BackCounter\nkey back 5\nkey back\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(probe::journal().begin(), probe::journal().end(), "back"), 2);
  probe::journal().clear();
}

TEST(DriveScript, AddHiddenWaitsUntilShownAndDescribeListsTheBinding) {
  probe::journal().clear();
  const auto r = drive(
      "fixture SceneChanger\nadd Probe hidden\nframe\nset /Probe on\nframe\ndescribe Probe\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(probe::journal(),
            (std::vector<std::string>{"Probe.create", "Probe.start", "Probe.update"}));
  const auto d = r.last("describe");
  EXPECT_EQ(d["slots"], (testing_support::Json{"a", "b", "c", "d"}));
  EXPECT_EQ(d["fields"], (testing_support::Json{"speed", "note"}));
  EXPECT_EQ(d["ops"].size(), 6u) << "the animation-only operation is listed too";
  probe::journal().clear();
}

}  // namespace
