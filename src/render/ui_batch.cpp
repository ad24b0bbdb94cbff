#include "render/ui_batch.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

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
      {"interface text", shaders::kUiVertex, shaders::kUiSdfFragment}};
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
  layerProgram_.gl = makeProgram("interface layer", shaders::kUiFlatVertex,
                                 shaders::kUiLayerFragment, gles, error);
  if (!layerProgram_.gl) return false;
  glUseProgram(layerProgram_.gl.id());
  glUniform1i(glGetUniformLocation(layerProgram_.gl.id(), "u_texture"), 0);
  layerProgram_.screen = glGetUniformLocation(layerProgram_.gl.id(), "u_screen");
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

void UiBatch::dimDrawn(float keep) {
  keep = std::clamp(keep, 0.0f, 1.0f);
  // Colours are straight (the programs premultiply), so darkening them leaves their coverage.
  const auto scale = [keep](std::uint8_t* c) {
    for (int i = 0; i < 3; ++i) {
      c[i] = static_cast<std::uint8_t>(std::lround(static_cast<float>(c[i]) * keep));
    }
  };
  for (const Command& c : commands_) {
    for (UiVertex& v : storage_[c.storage]) {
      scale(v.color);
      scale(v.color2);
    }
  }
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
    // A large picture is drawn by the panels' program, as a small one is.
    v.mode = program == UiProgram::Picture ? 1.0f : q.mode;
    out.push_back(v);
  }
}

namespace {

// A 64-bit hash of bytes, eight at a time: what a frame's interface is made of.
std::uint64_t hashInto(std::uint64_t h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// What a pixel of each program costs a software rasteriser, about, against a plain fill.
constexpr float kCost[] = {1.0f, 2.5f, 2.0f, 2.0f};
constexpr float kCompositeCost = 1.3f;

}  // namespace

void UiBatch::useLayer(bool on) {
  layerOn_ = on;
  layerValid_ = false;
  if (!on || layerTexture_) return;
  // Made now rather than when first used, so that drawing frames makes no GL object; the
  // texture takes its size (and memory) when an interface first stays the same.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  layerTexture_ = makeTexture();
  glBindTexture(GL_TEXTURE_2D, layerTexture_.id());
  const std::uint8_t clear[4] = {0, 0, 0, 0};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  layerWidth_ = layerHeight_ = 1;
  layerFramebuffer_ = makeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture_.id(),
                         0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void UiBatch::upload(const std::vector<UiVertex>& vertices, std::size_t quads) {
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  const std::size_t bytes = vertices.size() * sizeof(UiVertex);
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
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
}

void UiBatch::drawCommands(GLuint shapes, int shapesWidth, int shapesHeight) {
  for (Program& p : programs_) {
    glUseProgram(p.gl.id());
    glUniform2f(p.screen, static_cast<float>(width_), static_cast<float>(height_));
    if (p.uvScale >= 0) {
      const bool texels = &p == &programs_[programIndex(UiProgram::Sdf)];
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
    const Program& p = programs_[programIndex(c.program)];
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
}

bool UiBatch::markTiles() {
  const int columns = (width_ + kTile - 1) / kTile, rows = (height_ + kTile - 1) / kTile;
  tiles_.assign(static_cast<std::size_t>(columns * rows), 0);
  float cost = 0.0f;
  for (const Command& c : commands_) {
    float cx0 = 0.0f, cy0 = 0.0f;
    float cx1 = static_cast<float>(width_), cy1 = static_cast<float>(height_);
    if (c.clip.on) {
      cx0 = std::max(cx0, static_cast<float>(c.clip.x));
      cy0 = std::max(cy0, static_cast<float>(c.clip.y));
      cx1 = std::min(cx1, static_cast<float>(c.clip.x + c.clip.w));
      cy1 = std::min(cy1, static_cast<float>(c.clip.y + c.clip.h));
    }
    for (std::size_t q = c.first; q < c.first + c.count; ++q) {
      const UiVertex* v = &vertices_[q * 4];
      // The quad's corners: 0 top-left, 3 bottom-right.
      const float x0 = std::max(std::min(v[0].x, v[3].x), cx0);
      const float x1 = std::min(std::max(v[0].x, v[3].x), cx1);
      const float y0 = std::max(std::min(v[0].y, v[3].y), cy0);
      const float y1 = std::min(std::max(v[0].y, v[3].y), cy1);
      if (x1 <= x0 || y1 <= y0) continue;
      cost += (x1 - x0) * (y1 - y0) * kCost[static_cast<int>(c.program)];
      const int tx0 = static_cast<int>(x0) / kTile, tx1 = (static_cast<int>(x1) - 1) / kTile;
      const int ty0 = static_cast<int>(y0) / kTile, ty1 = (static_cast<int>(y1) - 1) / kTile;
      for (int ty = std::max(ty0, 0); ty <= std::min(ty1, rows - 1); ++ty) {
        for (int tx = std::max(tx0, 0); tx <= std::min(tx1, columns - 1); ++tx) {
          tiles_[static_cast<std::size_t>(ty * columns + tx)] = 1;
        }
      }
    }
  }
  // The touched tiles, a run of them along a row as one quad. Worked out aside: the layer may
  // still hold an interface that comes back, and its tiles must stay with it.
  std::vector<UiVertex>& tileVertices = candidateTiles_;
  tileVertices.clear();
  float area = 0.0f;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  for (int ty = 0; ty < rows; ++ty) {
    for (int tx = 0; tx < columns;) {
      if (!tiles_[static_cast<std::size_t>(ty * columns + tx)]) {
        ++tx;
        continue;
      }
      const int from = tx;
      while (tx < columns && tiles_[static_cast<std::size_t>(ty * columns + tx)]) ++tx;
      const float x0 = static_cast<float>(from * kTile);
      const float x1 = std::min(static_cast<float>(tx * kTile), w);
      const float y0 = static_cast<float>(ty * kTile);
      const float y1 = std::min(static_cast<float>((ty + 1) * kTile), h);
      area += (x1 - x0) * (y1 - y0);
      const float xs[4] = {x0, x1, x0, x1};
      const float ys[4] = {y1, y1, y0, y0};
      for (int i = 0; i < 4; ++i) {
        UiVertex v{};
        v.x = xs[i];
        v.y = ys[i];
        v.u = xs[i] / w;
        v.v = ys[i] / h;
        for (int k = 0; k < 4; ++k) v.color[k] = 255;
        // Far larger than the screen: the picture program's rounded clip cuts nothing.
        v.params[0] = v.params[1] = 1e6f;
        v.params[3] = 1.0f;  // premultiplied
        tileVertices.push_back(v);
      }
    }
  }
  return cost > area * kCompositeCost;
}

void UiBatch::composite(GLuint target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width_, height_);
  glUseProgram(layerProgram_.gl.id());
  glUniform2f(layerProgram_.screen, static_cast<float>(width_), static_cast<float>(height_));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, layerTexture_.id());
  const std::size_t first = vertices_.size() / 4 - tileVertices_.size() / 4;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(tileVertices_.size() / 4 * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
}

void UiBatch::flushDirect(GLuint shapes, int shapesWidth, int shapesHeight) {
  const bool on = layerOn_, fromLayer = fromLayer_;
  const int drawCalls = drawCalls_;
  layerOn_ = false;
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  flush(shapes, shapesWidth, shapesHeight, static_cast<GLuint>(bound));
  layerOn_ = on;
  fromLayer_ = fromLayer;
  drawCalls_ = drawCalls;
}

void UiBatch::flush(GLuint shapes, int shapesWidth, int shapesHeight, GLuint target) {
  fromLayer_ = false;
  if (quads_ == 0) {
    lastHash_ = 0;
    return;
  }
  vertices_.clear();
  for (Command& c : commands_) {
    const std::vector<UiVertex>& v = storage_[c.storage];
    c.first = vertices_.size() / 4;
    c.count = v.size() / 4;
    vertices_.insert(vertices_.end(), v.begin(), v.end());
  }
  bool drawn = false;
  if (layerOn_) {
    // What the frame's interface is made of: its quads, their programs, pictures and clips, the
    // textures they read (any upload may change one), the screen.
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = hashInto(h, vertices_.data(), vertices_.size() * sizeof(UiVertex));
    for (const Command& c : commands_) {
      const std::int64_t key[8] = {static_cast<int>(c.program),
                                   c.picture,
                                   c.clip.on ? 1 : 0,
                                   c.clip.x,
                                   c.clip.y,
                                   c.clip.w,
                                   c.clip.h,
                                   static_cast<std::int64_t>(c.count)};
      h = hashInto(h, key, sizeof key);
    }
    const std::uint64_t frame[6] = {static_cast<std::uint64_t>(width_),
                                    static_cast<std::uint64_t>(height_),
                                    shapes,
                                    textureChanges_,
                                    glCounts().textureUploads,
                                    glCounts().objects};
    h = hashInto(h, frame, sizeof frame);
    if (layerValid_ && h == layerHash_) {
      // The same as the layer holds: only the layer is drawn.
      vertices_ = tileVertices_;
      upload(vertices_, vertices_.size() / 4);
      composite(target);
      drawCalls_ = layerDrawCalls_;
      fromLayer_ = drawn = true;
    } else {
      // The same as the frame before, twice running: worth keeping, where it costs more than
      // laying the layer over the frame.
      const bool steady = h == lastHash_;
      lastHash_ = h;
      if (steady && markTiles()) {
        tileVertices_.swap(candidateTiles_);
        if (layerWidth_ != width_ || layerHeight_ != height_) {
          glBindTexture(GL_TEXTURE_2D, layerTexture_.id());
          glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       nullptr);
          glBindTexture(GL_TEXTURE_2D, 0);
          layerWidth_ = width_;
          layerHeight_ = height_;
        }
        vertices_.insert(vertices_.end(), tileVertices_.begin(), tileVertices_.end());
        upload(vertices_, vertices_.size() / 4);
        glBindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer_.id());
        glViewport(0, 0, width_, height_);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        drawCommands(shapes, shapesWidth, shapesHeight);
        layerDrawCalls_ = drawCalls_;
        composite(target);
        layerValid_ = true;
        layerHash_ = h;
        fromLayer_ = drawn = true;
      }
    }
  }
  if (!drawn) {
    upload(vertices_, quads_);
    drawCommands(shapes, shapesWidth, shapesHeight);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  for (const Command& c : commands_) storage_[c.storage].clear();
  commands_.clear();
  quads_ = 0;
}

}  // namespace render
