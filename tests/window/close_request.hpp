#pragma once

#include <string>

namespace testing_support {

// What a window manager sends for the close button, WM_DELETE_WINDOW, to the X window of that
// id, from a client of the test's own (xdotool of the machines here has no command for it).
// False when no X display or library could be had.
bool askToClose(const std::string& window);

}  // namespace testing_support
