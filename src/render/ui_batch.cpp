#include "render/ui_batch.hpp"

#include <algorithm>
#include <cstddef>

#include "render/shaders.hpp"

namespace render {

bool UiBatch::init(bool gles, std::string& error) {
  struct Source {
    const char* name;
    const char* vertex;
    const char* fragment;
  };
  const Source sources[kPrograms] = {
      {"interface flat", shaders::kUiFlatVertex, shaders::kUiFlatFragment},
      {"interface panel", shaders::kUiVertex, shaders::kUiPanelFragment},
      {"interface text", shaders::kUiVertex, shaders::kUiSdfFragment},
      {"interface picture", shaders::kUiVertex, shaders::kUiPictureFragment}};
  for (int i = 0; i < kPrograms; ++i) {
    Program& p = programs_[i];
    p.gl = makeProgram(sources[i].name, sources[i].vertex, sources[i].fragment, gles, error);
    if (!p.gl) return false;
    glUseProgram(p.gl.id());
    const GLint texture = glGetUniformLocation(p.gl.id(), "u_texture");
    if (texture >= 0) glUniform1i(texture, 0);
    p.screen = glGetUniformLocation(p.gl.id(), "u_screen");
    p.uvScale = glGetUniformLocation(p.gl.id(), "u_uvScale");
  }
  glUseProgram(0);
  white_ = makeTexture();
  glBindTexture(GL_TEXTURE_2D, white_.id());
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  ++glCounts().textureUploads;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  ++glCounts().objects;
  nearest_ = GlObject(GlKind::Sampler, sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
  for (const Command& c : commands_) storage_[c.storage].clear();
  commands_.clear();
  quads_ = 0;
  drawCalls_ = 0;
}

void UiBatch::dropAll() {
  for (const Command& c : commands_) storage_[c.storage].clear();
  commands_.clear();
  quads_ = 0;
}

void UiBatch::add(const UiQuad& q, UiProgram program, GLuint picture, const Scissor& clip) {
  float x0 = std::min(q.x0, q.x1), x1 = std::max(q.x0, q.x1);
  float y0 = std::min(q.y0, q.y1), y1 = std::max(q.y0, q.y1);
  if (clip.on) {
    x0 = std::max(x0, static_cast<float>(clip.x));
    y0 = std::max(y0, static_cast<float>(clip.y));
    x1 = std::min(x1, static_cast<float>(clip.x + clip.w));
    y1 = std::min(y1, static_cast<float>(clip.y + clip.h));
    if (x1 <= x0 || y1 <= y0) return;  // clipped away whole
  }
  // The quad joins the latest batch of its kind unless a batch after that one overlaps it:
  // quads that do not overlap may be drawn in any order, those that do keep theirs.
  Command* joins = nullptr;
  const std::size_t n = commands_.size();
  for (std::size_t k = 0; k < n; ++k) {
    Command& c = commands_[n - 1 - k];
    // Panels join a batch of panels whatever picture it holds; a picture joins one holding it
    // or (the panels' program) none yet.
    const bool fits = program == UiProgram::Picture ? c.picture == picture
                      : program == UiProgram::Panel
                          ? picture == 0 || c.picture == 0 || c.picture == picture
                          : true;
    if (c.program == program && c.clip == clip && fits) {
      if (picture != 0) c.picture = picture;
      joins = &c;
      break;
    }
    if (x0 < c.x1 && c.x0 < x1 && y0 < c.y1 && c.y0 < y1) break;
  }
  if (!joins) {
    if (commands_.size() == storage_.size()) storage_.emplace_back().reserve(64);
    commands_.push_back({program, picture, clip, x0, y0, x1, y1, commands_.size(), 0, 0});
    joins = &commands_.back();
  } else {
    joins->x0 = std::min(joins->x0, x0);
    joins->y0 = std::min(joins->y0, y0);
    joins->x1 = std::max(joins->x1, x1);
    joins->y1 = std::max(joins->y1, y1);
  }
  ++quads_;
  std::vector<UiVertex>& out = storage_[joins->storage];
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
    out.push_back(v);
  }
}

void UiBatch::flush(GLuint shapes, int shapesWidth, int shapesHeight) {
  if (quads_ == 0) return;
  vertices_.clear();
  for (Command& c : commands_) {
    const std::vector<UiVertex>& v = storage_[c.storage];
    c.first = vertices_.size() / 4;
    c.count = v.size() / 4;
    vertices_.insert(vertices_.end(), v.begin(), v.end());
  }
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
  if (quads_ > indexQuads_) {
    // The same two triangles for every quad; grown rarely, by doubling.
    indexQuads_ = std::max<std::size_t>(quads_ * 2, 1024);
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

  for (Program& p : programs_) {
    glUseProgram(p.gl.id());
    glUniform2f(p.screen, static_cast<float>(width_), static_cast<float>(height_));
    if (p.uvScale >= 0) {
      const bool texels = &p == &programs_[static_cast<int>(UiProgram::Sdf)];
      glUniform2f(p.uvScale, texels ? 1.0f / static_cast<float>(std::max(shapesWidth, 1)) : 1.0f,
                  texels ? 1.0f / static_cast<float>(std::max(shapesHeight, 1)) : 1.0f);
    }
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  GLuint bound = 0, sampler = 0;
  const Program* used = nullptr;
  Scissor current;
  glDisable(GL_SCISSOR_TEST);
  for (const Command& c : commands_) {
    const Program& p = programs_[static_cast<int>(c.program)];
    if (&p != used) {
      glUseProgram(p.gl.id());
      used = &p;
    }
    GLuint texture = bound, wantSampler = 0;
    if (c.program == UiProgram::Sdf) {
      texture = shapes;
    } else if (c.program != UiProgram::Flat) {
      texture = c.picture ? c.picture : white_.id();
      wantSampler = c.picture ? 0 : nearest_.id();
    }
    if (texture != bound) {
      glBindTexture(GL_TEXTURE_2D, texture);
      bound = texture;
    }
    if (wantSampler != sampler) {
      glBindSampler(0, wantSampler);
      sampler = wantSampler;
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
  if (sampler) glBindSampler(0, 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  for (const Command& c : commands_) storage_[c.storage].clear();
  commands_.clear();
  quads_ = 0;
}

}  // namespace render
