// Apart from the tests: Xlib's macros (None, Bool, Status) clash with GoogleTest's names.
#include "window/close_request.hpp"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace testing_support {

// Loads libX11 at run time and looks up each function by name, with False when the library, a
// function or the display is missing, or when XSendEvent reports zero.
bool askToClose(const std::string& window) {
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW);
  if (!xlib) return false;
  const auto open = reinterpret_cast<Display* (*)(const char*)>(::dlsym(xlib, "XOpenDisplay"));
  const auto atom =
      reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(::dlsym(xlib, "XInternAtom"));
  const auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(
      ::dlsym(xlib, "XSendEvent"));
  const auto flush = reinterpret_cast<int (*)(Display*)>(::dlsym(xlib, "XFlush"));
  const auto close = reinterpret_cast<int (*)(Display*)>(::dlsym(xlib, "XCloseDisplay"));
  if (!open || !atom || !send || !flush || !close) return false;
  Display* display = open(nullptr);
  if (!display) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = std::stoul(window);
  e.xclient.message_type = atom(display, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib read the payload as the longs of data.l, the protocol's atom first and
  // the time second.
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the X server hands the event to the client that created the window.
  const Status sent = send(display, e.xclient.window, False, NoEventMask, &e);
  // XSendEvent only queues the request, so it is pushed out before the connection closes.
  flush(display);
  close(display);
  return sent != 0;
}

}  // namespace testing_support
