#pragma once

// The one place the renderer includes OpenGL from. Desktop builds load the functions of the
// current context through libepoxy; the web (WebGL 2) and Android (OpenGL ES 3.0) builds link
// GLES3 directly. The code that follows keeps to what all three share.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#include <GLES3/gl3.h>
#define ORRERY_GLES 1
#else
#include <epoxy/gl.h>
#endif
