#include "app/monkey/monkey.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>

#include "app/monkey/player.hpp"
#include "platform/common/process_memory.hpp"

namespace monkey {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

long peakResidentKb() {
  return std::max(platform::peakResidentKb(), 0L);
}
long residentKb() {
  return std::max(platform::residentKb(), 0L);
}

Report run(const Options& options) {
  Report report;
  const std::uint64_t events = options.events ? options.events : options.minutes > 0.0 ? 0 : 10'000;
  const double seconds = options.minutes * 60.0;
  Player player(options, report);
  const auto start = Clock::now();
  auto minuteStart = start;
  std::uint64_t minuteFrames = 0;
  player.launch();
  while (events == 0 || report.events < events) {
    try {
      player.step();
    } catch (const std::exception& e) {
      // Only a refused line is an expected error; anything else ends the run, as it would end
      // the app.
      ++report.faultCount;
      ++report.faultedEvents;
      std::string command;
      for (const auto& l : player.lastLines()) command += (command.empty() ? "" : " ; ") + l;
      report.faults.push_back(
          Fault{report.events, "?", command, std::string("uncaught exception: ") + e.what()});
      break;
    }
    // The clock is read every few events: a read costs less than an event, but not nothing.
    if ((report.events & 63) != 0) continue;
    const double elapsed = secondsSince(start);
    // A minute's figures first: a run of whole minutes reports its last one too.
    if (elapsed >= 60.0 * static_cast<double>(report.minutes.size() + 1)) {
      const double spent = secondsSince(minuteStart);
      const auto frames = report.frames - minuteFrames;
      Minute m{report.events, residentKb(),
               frames ? spent * 1e6 / static_cast<double>(frames) : 0.0};
      report.minutes.push_back(m);
      if (options.progress) {
        *options.progress << "minute " << report.minutes.size() << ": " << m.events
                          << " events, rss " << m.rssKb << " kB, mean frame " << m.meanFrameUs
                          << " us" << std::endl;
      }
      minuteStart = Clock::now();
      minuteFrames = report.frames;
    }
    if (seconds > 0.0 && elapsed >= seconds) break;
  }
  report.seconds = secondsSince(start);
  report.peakRssKb = peakResidentKb();
  report.finalRssKb = residentKb();
  return report;
}

void print(const Report& r, std::ostream& out) {
  char rate[64];
  std::snprintf(rate, sizeof rate, "%.2f s (%.0f events/s)", r.seconds,
                r.seconds > 0.0 ? static_cast<double>(r.events) / r.seconds : 0.0);
  out << "events: " << r.events << " in " << rate << ", " << r.frames << " frames, " << r.launches
      << (r.launches == 1 ? " launch\n" : " launches\n");
  out << "scenes visited (" << r.scenes.size() << "):";
  for (const auto& [name, loads] : r.scenes) out << " " << name << " x" << loads;
  out << "\n";
  if (r.faultCount == 0) {
    out << "faults: none\n";
  } else {
    out << "faults (" << r.faultCount << "):\n";
    for (const Fault& f : r.faults) {
      out << "  step " << f.step << " in " << f.scene << " after \"" << f.command
          << "\": " << f.event << "\n";
    }
    if (r.faultCount > r.faults.size()) {
      out << "  ... and " << r.faultCount - r.faults.size() << " more\n";
    }
  }
  if (!r.minutes.empty()) {
    out << "rss after the first minute: " << r.minutes.front().rssKb << " kB, at the end "
        << r.finalRssKb << " kB (growth " << r.finalRssKb - r.minutes.front().rssKb << " kB)\n";
  }
  out << "memory: peak " << r.peakRssKb << " kB, final " << r.finalRssKb << " kB\n";
  char trace[32];
  std::snprintf(trace, sizeof trace, "%016llx", static_cast<unsigned long long>(r.trace));
  out << "trace: " << trace << "\n";
  // Every event without a fault passed; each fault event is one failure.
  const std::uint64_t passed = r.events - std::min(r.events, r.faultedEvents);
  out << passed << " passed, " << r.faultCount << " failed\n";
}

namespace {

int usage(std::ostream& out, int status) {
  out << "usage: orrery monkey [--seed S] [--events N] [--minutes M] [--content DIR] [--script "
         "FILE]\n";
  return status;
}

bool wholeNumber(const std::string& s, std::uint64_t& v) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 19) {
    return false;
  }
  v = std::stoull(s);
  return true;
}

}  // namespace

int monkeyMain(int argc, char** argv, const std::filesystem::path& defaultContent) {
  Options options;
  options.content = defaultContent;
  options.progress = &std::cout;
  std::ofstream script;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return usage(std::cout, 0);
    if (i + 1 >= argc) return usage(std::cerr, 2);
    const std::string v = argv[++i];
    if (a == "--seed" || a == "--events") {
      std::uint64_t n = 0;
      if (!wholeNumber(v, n)) {
        std::cerr << "orrery monkey: " << a << " takes a whole number, not \"" << v << "\"\n";
        return 2;
      }
      (a == "--seed" ? options.seed : options.events) = n;
    } else if (a == "--minutes") {
      char* end = nullptr;
      const double m = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(m > 0.0) || m > 10'000.0) {
        std::cerr << "orrery monkey: --minutes takes a number above 0, not \"" << v << "\"\n";
        return 2;
      }
      options.minutes = m;
    } else if (a == "--content") {
      options.content = v;
    } else if (a == "--script") {
      script.open(v);
      if (!script) {
        std::cerr << "orrery monkey: cannot write " << v << ": " << std::strerror(errno) << "\n";
        return 2;
      }
      options.script = &script;
    } else {
      return usage(std::cerr, 2);
    }
  }
  std::cout << "orrery monkey: seed " << options.seed << ", content " << options.content.string()
            << std::endl;
  Report report;
  try {
    report = run(options);
  } catch (const std::exception& e) {
    // The launch itself failed (no main menu in that content): nothing was played.
    std::cerr << "orrery monkey: " << e.what() << "\n";
    return 2;
  }
  print(report, std::cout);
  return report.faultCount == 0 ? 0 : 1;
}

}  // namespace monkey
