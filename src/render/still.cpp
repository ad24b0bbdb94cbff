#include "render/still.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

View stillView(const Still& s, SceneRenderer& scene, std::uint64_t preparation,
               std::vector<DrawItem>& items) {
  items.clear();
  for (const StillBody& b : s.bodies) {
    const ModelParts& parts = scene.shape(b.mesh, b.material);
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
  // The maps at the width the bodies take in the picture: all asked for first, so that the
  // worker decodes some while this thread decodes the others.
  for (std::size_t i = 0; i < items.size(); ++i) {
    (void)scene.prepare(s.bodies[i].mesh, s.bodies[i].material, preparation, items[i].pixels,
                        false);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i].parts =
        &scene.prepare(s.bodies[i].mesh, s.bodies[i].material, preparation, items[i].pixels);
    scene.finish(*items[i].parts);
  }
  return view;
}

namespace {

Image readBack(int x, int y, int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  return image;
}

// Into the window's own framebuffer, a tile of its size at a time. A software rasteriser builds
// a shader for each kind of framebuffer it draws into: drawing where the scene is drawn shares
// the scene's, where an offscreen buffer of another kind would build every one anew (half a
// second for a first still of many bodies). What is drawn there goes with the next frame's
// clear.
Image drawInWindow(SceneRenderer& scene, View view, const Lights& lights,
                   std::vector<DrawItem>& items, const Still& s, const StillTarget& target) {
  Image out;
  out.width = s.width;
  out.height = s.height;
  out.rgba.resize(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glDisable(GL_SCISSOR_TEST);
  for (int ty = 0; ty < s.height; ty += target.height) {
    for (int tx = 0; tx < s.width; tx += target.width) {
      glViewport(-tx, -ty, s.width, s.height);
      view.origin = glm::vec2(static_cast<float>(tx), static_cast<float>(ty));
      glDepthMask(GL_TRUE);
      glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      scene.draw(view, lights, items, 0.0f, s.space);
      const int w = std::min(target.width, s.width - tx),
                h = std::min(target.height, s.height - ty);
      const Image tile = readBack(0, 0, w, h);
      for (int row = 0; row < h; ++row) {
        std::copy_n(tile.rgba.begin() + static_cast<std::ptrdiff_t>(row) * w * 4, w * 4,
                    out.rgba.begin() + (static_cast<std::ptrdiff_t>(ty + row) * s.width + tx) * 4);
      }
    }
  }
  return out;
}

// Into a buffer of its own, multisampled with `samples`.
Image drawOffscreen(SceneRenderer& scene, const View& view, const Lights& lights,
                    std::vector<DrawItem>& items, const Still& s, int samples) {
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A driver asked for one sample of a multisampled buffer may give four: one is none.
  const GLsizei n = samples > 1 ? std::min(samples, std::max(maxSamples, 1)) : 0;
  GlObject color = makeRenderbuffer(), depth = makeRenderbuffer(), drawTo = makeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, drawTo.id());
  glBindRenderbuffer(GL_RENDERBUFFER, color.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, s.width, s.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.id());
  glBindRenderbuffer(GL_RENDERBUFFER, depth.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, s.width, s.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.id());
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Image{};
  glViewport(0, 0, s.width, s.height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene.draw(view, lights, items, 0.0f, s.space);
  GlObject resolved, single;
  if (n > 1) {
    resolved = makeRenderbuffer();
    single = makeFramebuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, resolved.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, s.width, s.height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, single.id());
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              resolved.id());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTo.id());
    glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, single.id());
  }
  // The buffers go when this returns.
  return readBack(0, 0, s.width, s.height);
}

}  // namespace

Texture renderStill(SceneRenderer& scene, const Still& s, int samples, std::uint64_t preparation,
                    const StillTarget& target, std::vector<Image>* levels) {
  std::vector<DrawItem> items;
  const View view = stillView(s, scene, preparation, items);
  Lights lights;
  lights.add(glm::vec4(glm::normalize(s.light), 0.0f), glm::vec3(1.0f, 0.97f, 0.92f) * 1.15f);
  for (const DrawItem& item : items) scene.buildProgram(*item.parts, lights.count);
  // The window holds no alpha to read back: a still with a clear background is drawn apart.
  Image image = samples <= 1 && s.space && target.width > 0 && target.height > 0
                    ? drawInWindow(scene, view, lights, items, s, target)
                    : drawOffscreen(scene, view, lights, items, s, samples);
  Texture out;
  if (image.empty()) return out;
  // Mipmapped here: glGenerateMipmap on a software rasteriser compiles a shader for it first.
  std::vector<Image> chain = mipChain(std::move(image), false);
  out.gl = uploadLevels(chain, TextureKind::Picture, false);
  out.width = s.width;
  out.height = s.height;
  out.opaque = s.space;
  if (levels) *levels = std::move(chain);
  return out;
}

}  // namespace render
