// The settings file reader: any bytes in the file are read without a failure (a garbled file
// counts as empty), and a write afterwards leaves a file that reads back as what was written.
#include <cstdlib>
#include <string>

#include "fuzz_support.hpp"
#include "platform/common/settings_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeInput(fuzz::settingsFile(), data, size);

  platform::SettingsFile settings(fuzz::settingsFile(), [](const std::string&) {});
  const auto muted = settings.getInt("Muted");
  const int next = muted ? 1 - (*muted != 0) : 1;
  settings.setInt("Muted", next);
  platform::SettingsFile again(fuzz::settingsFile(), [](const std::string&) {});
  if (again.getInt("Muted") != next) std::abort();
  return 0;
}
