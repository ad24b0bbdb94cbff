// The settings file reader: any bytes in the file are read without a failure (a garbled file
// counts as empty), and a write afterwards leaves a file that reads back as what was written.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "fuzz_support.hpp"
#include "platform/common/settings_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(fuzz::settingsFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);

  platform::SettingsFile settings(fuzz::settingsFile(), [](const std::string&) {});
  const auto muted = settings.getInt("Muted");
  const int next = muted ? 1 - (*muted != 0) : 1;
  settings.setInt("Muted", next);
  platform::SettingsFile again(fuzz::settingsFile(), [](const std::string&) {});
  if (again.getInt("Muted") != next) std::abort();
  return 0;
}
