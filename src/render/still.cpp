#include "render/still.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

View stillView(const Still& s, SceneRenderer& scene, std::uint64_t preparation,
               std::vector<DrawItem>& items) {
  items.clear();
  for (const StillBody& b : s.bodies) {
    const ModelParts& parts = scene.prepare(b.mesh, b.material, preparation);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), b.position);
    // The north pole leans towards the viewer (a turn about world right), showing the northern
    // side and a ring from above; then the body turns about its own axis.
    m = glm::rotate(m, glm::radians(-b.tilt), glm::vec3(1.0f, 0.0f, 0.0f));
    m = glm::rotate(m, glm::radians(b.spin), glm::vec3(0.0f, 1.0f, 0.0f));
    m = glm::scale(m, glm::vec3(b.scale));
    DrawItem item;
    item.parts = &parts;
    item.model = m;
    item.normal = glm::transpose(glm::inverse(glm::mat3(m)));
    item.center = b.position;
    item.scale = b.scale;
    item.radius = parts.bound * b.scale;
    items.push_back(item);
  }
  const float yaw = glm::radians(s.yaw), pitch = glm::radians(s.pitch);
  const glm::vec3 forward{std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                          std::cos(yaw) * std::cos(pitch)};
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
  const glm::vec3 up = glm::cross(forward, right);
  // Far enough back that every body fits across and up the picture, with a little margin.
  // Glows and tails reach past their bodies but need not be framed whole.
  const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
  const float tanY = std::tan(glm::radians(s.fov) * 0.5f), tanX = tanY * aspect;
  float distance = s.distance;
  if (distance <= 0.0f) {
    for (const DrawItem& item : items) {
      const ModelParts& parts = *item.parts;
      float reach = kBodyRadius * item.scale;
      if (parts.ring) reach *= parts.material->ringOuter;
      if (parts.kind == ModelParts::Kind::Shell || parts.kind == ModelParts::Kind::Belt) {
        reach *= parts.material->particleOuter;
      }
      const glm::vec3 d = item.center - s.target;
      const float depth = glm::dot(d, forward);
      const float across = std::abs(glm::dot(d, right)) + reach;
      const float upward = std::abs(glm::dot(d, up)) + reach;
      distance = std::max({distance, across / tanX - depth + reach, upward / tanY - depth + reach});
    }
    distance *= 1.08f;
  }
  const glm::vec3 position = s.target - forward * distance;
  View view = makeView(position, glm::mat3(right, up, forward), false, s.fov, 1.0f,
                       distance * 0.02f, distance * 20.0f, s.width, s.height);
  for (DrawItem& item : items) {
    item.depth = glm::dot(item.center - view.position, view.forward);
    item.pixels = kBodyRadius * item.scale * view.pixelsPerUnit / std::max(item.depth, 1e-3f);
  }
  return view;
}

Texture renderStill(SceneRenderer& scene, const Still& s, int samples, std::uint64_t preparation) {
  std::vector<DrawItem> items;
  const View view = stillView(s, scene, preparation, items);
  Lights lights;
  lights.add(glm::vec4(glm::normalize(s.light), 0.0f), glm::vec3(1.0f, 0.97f, 0.92f) * 1.15f);

  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // One sample draws straight into the texture; a driver asked for one sample of a
  // multisampled buffer may give four.
  const GLsizei n = samples > 1 ? std::min(samples, std::max(maxSamples, 1)) : 0;
  Texture out;
  out.gl = makeTexture();
  out.width = s.width;
  out.height = s.height;
  glBindTexture(GL_TEXTURE_2D, out.gl.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);

  GlObject color, depth = makeRenderbuffer(), drawTo = makeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, drawTo.id());
  if (n > 1) {
    color = makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, color.id());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, s.width, s.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.id());
  } else {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out.gl.id(), 0);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, depth.id());
  if (n > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, s.width, s.height);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, s.width, s.height);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.id());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Texture{};

  glViewport(0, 0, s.width, s.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene.draw(view, lights, items, 0.0f, s.space);

  if (n > 1) {
    // Resolved into the texture.
    GlObject resolveTo = makeFramebuffer();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTo.id());
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out.gl.id(),
                           0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTo.id());
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  // Mipmapped for the small sizes it is shown at.
  glBindTexture(GL_TEXTURE_2D, out.gl.id());
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  ++glCounts().textureUploads;
  return out;
}

}  // namespace render
