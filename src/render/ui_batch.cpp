#include "render/ui_batch.hpp"

#include <cstddef>

#include "render/shaders.hpp"

namespace render {

bool UiBatch::init(bool gles, std::string& error) {
  program_ = makeProgram("interface", shaders::kUiVertex, shaders::kUiFragment, gles, error);
  if (!program_) return false;
  glUseProgram(program_.id());
  glUniform1i(glGetUniformLocation(program_.id(), "u_glyphs"), 0);
  glUniform1i(glGetUniformLocation(program_.id(), "u_icons"), 1);
  glUniform1i(glGetUniformLocation(program_.id(), "u_picture"), 2);
  screen_ = glGetUniformLocation(program_.id(), "u_screen");
  glUseProgram(0);
  vertexArray_ = makeVertexArray();
  vertexBuffer_ = makeBuffer();
  indexBuffer_ = makeBuffer();
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, lx)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color2)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, params)));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, mode)));
  glBindVertexArray(0);
  // Room for a busy screen from the start, so frames do not grow anything.
  vertices_.reserve(4 * 4096);
  commands_.reserve(256);
  return true;
}

void UiBatch::begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  commands_.clear();
  drawCalls_ = 0;
}

void UiBatch::add(const UiQuad& q, GLuint picture, const Scissor& clip) {
  // Panels, glyphs and icons sample no picture, so they join whatever batch is open; a picture
  // joins one that has none yet or the same one.
  const bool joins =
      !commands_.empty() && commands_.back().clip == clip &&
      (picture == 0 || commands_.back().picture == 0 || commands_.back().picture == picture);
  if (joins) {
    if (picture != 0) commands_.back().picture = picture;
  } else {
    commands_.push_back({picture, clip, vertices_.size() / 4, 0});
  }
  ++commands_.back().count;
  const float xs[4] = {q.x0, q.x1, q.x0, q.x1};
  const float ys[4] = {q.y1, q.y1, q.y0, q.y0};
  const float us[4] = {q.u0, q.u1, q.u0, q.u1};
  const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
  for (int i = 0; i < 4; ++i) {
    UiVertex v;
    v.x = xs[i];
    v.y = ys[i];
    v.u = us[i];
    v.v = vs[i];
    v.lx = xs[i] - q.cx;
    v.ly = ys[i] - q.cy;
    for (int k = 0; k < 4; ++k) {
      v.color[k] = q.color[k];
      v.color2[k] = q.color2[k];
      v.params[k] = q.params[k];
    }
    v.mode = q.mode;
    vertices_.push_back(v);
  }
}

void UiBatch::flush(GLuint glyphs, GLuint icons) {
  if (vertices_.empty()) return;
  const std::size_t quads = vertices_.size() / 4;
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  const std::size_t bytes = vertices_.size() * sizeof(UiVertex);
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  ++glCounts().bufferUploads;
  if (quads > indexQuads_) {
    // The same two triangles for every quad; grown rarely, by doubling.
    indexQuads_ = std::max<std::size_t>(quads * 2, 1024);
    indexScratch_.resize(indexQuads_ * 6);
    for (std::size_t i = 0; i < indexQuads_; ++i) {
      const auto b = static_cast<std::uint32_t>(i * 4);
      const std::uint32_t quad[6] = {b, b + 2, b + 1, b + 1, b + 2, b + 3};
      for (int k = 0; k < 6; ++k) indexScratch_[i * 6 + static_cast<std::size_t>(k)] = quad[k];
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    ++glCounts().bufferUploads;
  }

  glUseProgram(program_.id());
  glUniform2f(screen_, static_cast<float>(width_), static_cast<float>(height_));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, glyphs);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, icons);
  GLuint bound = 0;
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, 0);
  Scissor current;
  glDisable(GL_SCISSOR_TEST);
  for (const Command& c : commands_) {
    if (c.picture != 0 && c.picture != bound) {
      glBindTexture(GL_TEXTURE_2D, c.picture);
      bound = c.picture;
    }
    if (!(c.clip == current)) {
      if (c.clip.on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      current = c.clip;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(c.first * 6 * sizeof(std::uint32_t)));
    ++drawCalls_;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  vertices_.clear();
  commands_.clear();
}

}  // namespace render
