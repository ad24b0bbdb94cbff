#pragma once

// A GL 3.3 core context for the renderer's tests (OpenGL ES 3.0 with ORRERY_TEST_GLES set): a
// hidden SDL window, made once for the whole program. Where no display opens (no X server, no
// Xvfb) the tests that need it skip.

#include <string>

namespace render_test {

// True with the context current; false with `why` when none can be had.
bool glContext(std::string& why);
// Whether the context is OpenGL ES 3.0 (with ORRERY_TEST_GLES set), as Android and the web
// have, rather than desktop GL 3.3 core.
bool glesContext();

}  // namespace render_test

#define RENDER_TEST_NEEDS_GL()                               \
  do {                                                       \
    std::string why_;                                        \
    if (!render_test::glContext(why_)) GTEST_SKIP() << why_; \
  } while (false)
