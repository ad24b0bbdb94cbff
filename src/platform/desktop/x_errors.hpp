#pragma once

namespace platform {

// Once the display is open through SDL: an X error (a window destroyed by another program, a
// GL driver the server refuses) or a display that goes away ends the app with one sentence
// on standard error, in place of Xlib's dump of the request. Nothing where the display is
// not X11's.
void sayXErrorsInOneLine();

}  // namespace platform
