#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace monkey {

struct Options {
  std::uint64_t seed = 1;
  // Stop after this many reader events (0: no limit), or after this many minutes (0: no
  // limit); with neither, 10,000 events.
  std::uint64_t events = 0;
  double minutes = 0.0;
  std::filesystem::path content;
  std::filesystem::path assets;  // the fonts the layout measures with
  // Where the per-minute figures go as they come (nullptr: nowhere).
  std::ostream* progress = nullptr;
  // Where every driver line played goes, as a script `orrery drive` replays (nullptr: nowhere).
  std::ostream* script = nullptr;
};

// A fault the reader's input brought about, with the event that caused it.
struct Fault {
  std::uint64_t step = 0;  // the event's number, from 1
  std::string scene;       // the scene the event ran in
  std::string command;     // the event's driver lines, joined by " ; "
  std::string event;       // the fault event as the driver logs it (or the error)
};

// One minute of a long run.
struct Minute {
  std::uint64_t events = 0;  // events run by the end of the minute
  long rssKb = 0;
  double meanFrameUs = 0.0;  // wall time per frame over that minute
};

struct Report {
  std::uint64_t events = 0;
  std::uint64_t frames = 0;
  std::uint64_t launches = 0;                   // the first start and each one after a quit
  std::map<std::string, std::uint64_t> scenes;  // scene name -> times it was loaded
  std::vector<Fault> faults;                    // the first kMaxKeptFaults of them
  std::uint64_t faultCount = 0;
  std::uint64_t faultedEvents = 0;  // events that brought about at least one fault
  std::vector<Minute> minutes;
  std::uint64_t trace = 0;  // digest of every driver line run, in order
  double seconds = 0.0;
  long peakRssKb = 0;
  long finalRssKb = 0;
};

inline constexpr std::size_t kMaxKeptFaults = 100;

// Plays random reader input over the shipped content through an in-process driver, starting
// from the main menu as a launch does: presses on shown controls at their centres, the back
// key, drags and pinches over the models, waits. The same seed plays the same run.
Report run(const Options& options);

// Writes the report as people read it; the last line is "N passed, M failed".
void print(const Report& report, std::ostream& out);

// VmHWM and VmRSS of /proc/self/status, in kB (0 when unreadable).
long peakResidentKb();
long residentKb();

// `orrery monkey [--seed S] [--events N] [--minutes M] [--content DIR]`
int monkeyMain(int argc, char** argv, const std::filesystem::path& defaultContent);

}  // namespace monkey
