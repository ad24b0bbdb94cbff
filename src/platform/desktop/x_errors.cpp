#include "platform/desktop/x_errors.hpp"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Xlib is SDL's, loaded by it: its functions are found in the copy it loaded, so that the
// app needs no link to it of its own.
using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using GetErrorText = int (*)(Display*, int, char*, int);

GetErrorText gGetErrorText = nullptr;

void say(const char* line) {
  // No stdio: an I/O error handler runs with Xlib's state as it was when the display went.
  const std::size_t n = std::strlen(line);
  ssize_t written = ::write(2, line, n);
  (void)written;
}

extern "C" int onXError(Display* display, XErrorEvent* event) {
  char what[160] = "an unknown error";
  if (gGetErrorText) gGetErrorText(display, event->error_code, what, sizeof what);
  char line[512];
  std::snprintf(line, sizeof line,
                "orrery: the display refused a request of the window (%s): another program "
                "destroyed the window or the OpenGL driver does not work; start orrery again, "
                "with LIBGL_ALWAYS_SOFTWARE=1 if it fails the same way\n",
                what);
  say(line);
  ::_exit(1);
}

extern "C" int onXIOError(Display*) {
  say("orrery: the connection to the display was lost (the X server stopped or another "
      "program ended this client); start orrery again once the display is back\n");
  ::_exit(1);
}

}  // namespace

void sayXErrorsInOneLine() {
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return;
  const auto setError = reinterpret_cast<SetErrorHandler>(::dlsym(xlib, "XSetErrorHandler"));
  const auto setIOError = reinterpret_cast<SetIOErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
  gGetErrorText = reinterpret_cast<GetErrorText>(::dlsym(xlib, "XGetErrorText"));
  if (setError) setError(onXError);
  if (setIOError) setIOError(onXIOError);
  // The library stays loaded for the handlers; SDL holds it as well.
}

}  // namespace platform
