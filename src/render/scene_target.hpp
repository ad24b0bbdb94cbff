#pragma once

// Where the scene is drawn when it is drawn at less than the screen's resolution: a colour
// texture and a depth buffer of the smaller size (multisampled as the screen is, and resolved
// into the texture), then laid over the whole screen, filtered, before the interface is drawn
// over it at the full resolution. Textures, framebuffers and renderbuffers only, with a
// full-screen triangle: what WebGL 2 and OpenGL ES 3.0 draw alike (a blit could not reach a
// multisampled default framebuffer there).

#include <string>

#include "render/gl_objects.hpp"

namespace render {

class SceneTarget {
 public:
  // Makes the program and the objects, without storage, so that frames drawn later make no GL
  // object; `samples` as the screen's multisampling (1: none).
  bool init(bool gles, int samples, std::string& error);
  // Binds the target at `width` x `height` pixels (multisampled when asked and the screen is),
  // its storage given anew when the size changed, and sets the viewport to it. False when the
  // driver refuses the framebuffer (the scene is then drawn into the screen as it is).
  bool bind(int width, int height, bool multisampled = true);
  // Lays what was drawn over the whole of framebuffer `screen`, of `width` x `height` pixels.
  void show(GLuint screen, int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GlObject program_, color_, depth_, framebuffer_, vertexArray_;
  // With multisampling: where the scene is drawn, resolved into `color_` before it is shown.
  GlObject samplesColor_, samplesDepth_, samplesFramebuffer_;
  int samples_ = 1;
  GLint scale_ = -1;
  int width_ = 0, height_ = 0;
  bool multisampled_ = false;  // the scene of this frame is drawn at the samples
  int samplesWidth_ = 0, samplesHeight_ = 0, depthWidth_ = 0, depthHeight_ = 0;
  bool complete_ = false, samplesComplete_ = false;
};

}  // namespace render
