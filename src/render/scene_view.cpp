/*
 * Turns an extract's camera into a view, measures models through it, and masks covered rectangles
 * in the depth buffer.
 */
#include "render/scene_view.hpp"

#include <algorithm>

namespace render {

namespace {

// glClearDepthf is ES's and GL 4.1's; a 3.3 core context has the double one.
void clearDepthTo(float depth) {
#ifdef ORRERY_GLES
  glClearDepthf(depth);
#else
  glClearDepth(static_cast<double>(depth));
#endif
}

}  // namespace

View viewOf(const ExtractCamera& c, int width, int height) {
  return makeView(c.position, c.rotation, c.orthographic, c.fovDegrees, c.halfHeight, c.nearClip,
                  c.farClip, width, height);
}

float pixelsOf(const glm::mat4& model, const View& view) {
  const glm::mat3 m3(model);
  // The columns' lengths are the scales along the model's axes; the largest keeps a stretched body
  // from being measured too small.
  const float largest = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
  const float body = kBodyRadius * largest;
  if (view.orthographic) return body * view.pixelsPerUnit;
  const float depth = glm::dot(glm::vec3(model[3]) - view.position, view.forward);
  return depth > 1e-3f ? body * view.pixelsPerUnit / depth : 0.0f;
}

void clearDepthUnder(const std::vector<Scissor>& rects) {
  // A depth clear obeys the depth mask. Call this after the frame's whole depth clear, which would
  // otherwise wipe the rectangles out.
  glDepthMask(GL_TRUE);
  glEnable(GL_SCISSOR_TEST);
  clearDepthTo(0.0f);
  for (const Scissor& o : rects) {
    glScissor(o.x, o.y, o.w, o.h);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  clearDepthTo(1.0f);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace render
