#pragma once

#include <string>

namespace drive {

// SIGTERM and SIGINT ask whatever runs to stop at the next frame or line, so that it ends as
// it does at the end of a script: the settings written stay written, the temporary folder
// goes, the window closes. A second signal of the same kind ends the process at once.
void catchStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
// Forgets a signal that was asked for (a test's next case).
void clearStopSignal();

// While a script waits for its next line (standard input, a pipe), nothing but the read runs:
// a stop signal ends the process there and then, with `tempDir` (a folder of the driver's own,
// which holds only `tempFile`) removed first. Empty paths: nothing to remove.
class WaitingForLine {
 public:
  WaitingForLine(const std::string& tempDir, const std::string& tempFile);
  ~WaitingForLine();
  WaitingForLine(const WaitingForLine&) = delete;
  WaitingForLine& operator=(const WaitingForLine&) = delete;
};

// Thrown where a frame would begin once a stop was asked for; Driver::run catches it. Not a
// std::exception, so that no command's own handler takes it for a fault.
struct Stopped {
  int signal = 0;  // 0: the window was closed
};

}  // namespace drive
