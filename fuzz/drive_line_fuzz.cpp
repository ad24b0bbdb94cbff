// The driver's script parser and commands: a few lines (the input, split at newlines) run on a
// fixture run of the shell's classes. A line the driver refuses throws DriveError, the
// documented outcome; anything else escaping, or a sanitizer report, is a finding.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/drive/driver.hpp"
#include "fuzz_support.hpp"

namespace {

drive::Driver& driver() {
  static drive::Driver d(
      [] {
        drive::Options o;
        o.content = fuzz::content();
        o.assets = fuzz::assets();
        o.settings = fuzz::settingsFile();
        return o;
      }(),
      fuzz::quiet(), fuzz::quiet());
  return d;
}

// Lines that ask for more frames than a second of fuzzing holds are skipped: running them is
// slow by request, not by fault. Large numbers elsewhere (positions, sizes) are kept, and so
// is a wait whose frame time is zero, however long.
bool asksForManyFrames(const drive::Driver& d, const std::vector<std::string>& words) {
  constexpr double kMostFrames = 500.0;
  if (words.empty()) return false;
  const std::string& c = words[0];
  if (c == "wait") {
    return words.size() > 1 && d.dt > 0.0f &&
           !(std::strtod(words[1].c_str(), nullptr) / d.dt < kMostFrames);
  }
  std::size_t at = 0;
  if (c == "frame") at = 1;
  if (c == "key") at = 2;
  if (c == "drag") at = 4;
  if (c == "press-at") at = 3;
  return at && words.size() > at &&
         static_cast<double>(std::strtoll(words[at].c_str(), nullptr, 10)) > kMostFrames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::text(data, size);
  drive::Driver& d = driver();
  // Every input starts from the same place: a first launch (no settings file yet), a fresh
  // fixture, the driver's own defaults.
  std::error_code ec;
  std::filesystem::remove(fuzz::settingsFile(), ec);
  d.dt = 0.0166667f;
  d.screenWidth = 1280;
  d.screenHeight = 720;
  d.adPrimary.ready = false;
  d.adSecondary.ready = false;
  d.execute("fixture MainMenu Settings SoundButton MusicOnOff ad_manager SceneChanger PinchZoom");
  std::size_t begin = 0;
  for (int lines = 0; lines < 4 && begin <= input.size(); ++lines) {
    std::size_t end = input.find('\n', begin);
    if (end == std::string_view::npos) end = input.size();
    const std::string line(input.substr(begin, end - begin));
    begin = end + 1;
    try {
      if (asksForManyFrames(d, drive::splitLine(line))) continue;
      d.execute(line);
    } catch (const drive::DriveError&) {
      // a refused line: the driver would stop the script here, naming it
    }
  }
  d.log().take();
  return 0;
}
