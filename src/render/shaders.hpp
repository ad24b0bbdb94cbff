#pragma once

// The renderer's GLSL, written once for OpenGL 3.3 core, OpenGL ES 3.0 and WebGL 2: the
// version line (and the ES precisions) are put in front when a program is built.
//
// Colour: textures of colour are sRGB and decoded by the sampler (GL_SRGB8_ALPHA8), lighting
// is worked in linear light, and every program writes sRGB-encoded values into an ordinary
// framebuffer, as WebGL 2 and ES have no switch for an sRGB default framebuffer. Blending then
// happens on the encoded values, which is how designers compose translucent panels anyway.

namespace render::shaders {

extern const char* const kBodyVertex;
extern const char* const kBodyFragment;
extern const char* const kRingFragment;
extern const char* const kCutFragment;
extern const char* const kPointsVertex;
extern const char* const kPointsFragment;
extern const char* const kGlowVertex;
extern const char* const kGlowFragment;
extern const char* const kBackdropVertex;
extern const char* const kBackdropFragment;
extern const char* const kUiFlatVertex;
extern const char* const kUiFlatFragment;
extern const char* const kUiLayerFragment;
extern const char* const kUiVertex;
extern const char* const kUiPanelFragment;
extern const char* const kUiSdfFragment;

}  // namespace render::shaders
