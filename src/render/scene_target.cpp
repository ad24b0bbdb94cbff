/*
 * Draws the scene into an offscreen picture of its own size and stretches that over the screen.
 * After one init, each frame calls bind, draws, then calls show, which relies on the size and
 * sampling bind left in the members. Storage is made in bind and kept until the size changes. With
 * multisampling the scene goes to renderbuffers and reaches the colour texture only through the
 * resolve in show.
 */
#include "render/scene_target.hpp"

#include <algorithm>

namespace render {

namespace {

// One triangle over the whole screen, from the vertex's number alone.
const char* const kVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The screen's pixel centre within the smaller picture, read through the texture's bilinear
// filter.
const char* const kFragment = R"(
uniform sampler2D u_scene;
uniform vec2 u_scale;
out vec4 o_color;
void main() {
  o_color = vec4(texture(u_scene, gl_FragCoord.xy * u_scale).rgb, 1.0);
}
)";

}  // namespace

bool SceneTarget::init(bool gles, int samples, std::string& error) {
  program_ = makeProgram("scene target", kVertex, kFragment, gles, error);
  if (!program_) return false;
  glUseProgram(program_.id());
  glUniform1i(glGetUniformLocation(program_.id(), "u_scene"), 0);
  scale_ = glGetUniformLocation(program_.id(), "u_scale");
  glUseProgram(0);
  color_ = makeTexture();
  framebuffer_ = makeFramebuffer();
  vertexArray_ = makeVertexArray();
  depth_ = makeRenderbuffer();
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Held between 1 and what the driver offers: 8 asked where 4 is the most gives 4, and 0 gives 1,
  // which leaves the multisampled objects unmade.
  samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(most)));
  if (samples_ > 1) {
    samplesColor_ = makeRenderbuffer();
    samplesDepth_ = makeRenderbuffer();
    samplesFramebuffer_ = makeFramebuffer();
  }
  return true;
}

bool SceneTarget::bind(int width, int height, bool multisampled) {
  if (!framebuffer_) return false;
  multisampled_ = multisampled && samples_ > 1;
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, color_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level, and GL's default minifying filter expects mipmaps: without this
    // it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
  }
  // The samples keep their own depth at the size they last drew at. The texture's depth follows
  // the texture whichever way the scene is drawn: the resolve draws into the texture's
  // framebuffer, and WebGL refuses a framebuffer whose attachments differ in size.
  if (multisampled_ && (samplesWidth_ != width || samplesHeight_ != height)) {
    samplesWidth_ = width;
    samplesHeight_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, samplesColor_.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, samplesDepth_.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                     height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, samplesFramebuffer_.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              samplesColor_.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              samplesDepth_.id());
    samplesComplete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (depthWidth_ != width || depthHeight_ != height) {
    depthWidth_ = width;
    depthHeight_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
    // Checked once colour and depth are both attached at the new size; the answer, a refusal
    // included, stands for later binds at that size.
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (!complete_ || (multisampled_ && !samplesComplete_)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_ ? samplesFramebuffer_.id() : framebuffer_.id());
  glViewport(0, 0, width_, height_);
  return true;
}

void SceneTarget::show(GLuint screen, int width, int height) {
  if (multisampled_) {
    // Resolved at the smaller size, where a blit is allowed everywhere; the scaling is the
    // triangle's.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samplesFramebuffer_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_.id());
    // Colour alone is resolved, since the pass that follows reads no depth.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  glViewport(0, 0, width, height);
  // The triangle must reach every pixel whatever state the scene left. None of this is put back: a
  // later depth clear, for one, does nothing until the depth mask is on again.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(program_.id());
  // Dividing by the screen's size gives coordinates from 0 to 1: on a screen 1000 wide, pixel
  // centre 500.5 reads at 0.5005, which is texel 400.4 of a picture 800 wide.
  glUniform2f(scale_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_.id());
  // A sampler object left on unit 0 would override the texture's own filter and wrap.
  glBindSampler(0, 0);
  glBindVertexArray(vertexArray_.id());
  // Vertices 0, 1 and 2 come out at (-1, -1), (3, -1) and (-1, 3), enough to cover the screen
  // without a buffer.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace render
