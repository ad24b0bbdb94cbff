// The tests run on the kind of context they were asked for: with ORRERY_TEST_GLES set, an
// OpenGL ES 3.0 one, whose shaders are built as "#version 300 es" (as on Android and the web).
#include <gtest/gtest.h>

#include <string>

#include "gl_context.hpp"
#include "render/gl.hpp"

namespace {

TEST(Context, IsTheKindTheTestsAskedFor) {
  RENDER_TEST_NEEDS_GL();
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_EQ(version.rfind("OpenGL ES", 0) == 0, render_test::glesContext()) << version;
}

}  // namespace
