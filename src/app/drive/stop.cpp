#include "app/drive/stop.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace drive {

namespace {

volatile sig_atomic_t gSignal = 0;
volatile sig_atomic_t gWaiting = 0;
// Copied before the wait begins: the handler may only read what no one writes meanwhile.
char gTempDir[4096] = {};
char gTempFile[4096] = {};

void copyPath(char (&into)[4096], const std::string& path) {
  const std::size_t n = path.size() < sizeof into - 1 ? path.size() : 0;
  std::memcpy(into, path.data(), n);
  into[n] = '\0';
}

extern "C" void onStopSignal(int signal) {
  if (gWaiting) {
    // Only async-signal-safe calls here.
    if (gTempFile[0]) ::unlink(gTempFile);
    if (gTempDir[0]) ::rmdir(gTempDir);
    ::_exit(128 + signal);
  }
  if (gSignal == signal) {
    // Asked twice: the run did not come to its next frame (a blocking call); the signal's
    // own action ends it.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  gSignal = signal;
}

}  // namespace

void catchStopSignals() {
#ifndef __EMSCRIPTEN__
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait for the display's events returns, and the frame after it stops.
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
#endif
}

int stopSignal() {
  return gSignal;
}

void clearStopSignal() {
  gSignal = 0;
}

WaitingForLine::WaitingForLine(const std::string& tempDir, const std::string& tempFile) {
  copyPath(gTempDir, tempDir);
  copyPath(gTempFile, tempFile);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gWaiting = 1;
  // A signal that came before the wait began ends the run here as well.
  if (gSignal) onStopSignal(gSignal);
}

WaitingForLine::~WaitingForLine() {
  gWaiting = 0;
}

}  // namespace drive
