#pragma once

// The interface primitives of one frame, gathered into one vertex buffer and drawn at the end
// of the frame in as few draw calls as the pictures and clips allow.

#include <cstdint>
#include <string>
#include <vector>

#include "render/gl_objects.hpp"

namespace render {

struct UiVertex {
  float x, y;    // screen pixels from the bottom-left
  float u, v;    // texture coordinates (a panel: its shadow's spread in u)
  float lx, ly;  // pixels from the shape's centre
  std::uint8_t color[4];
  std::uint8_t color2[4];  // border or outline
  float params[4];
  float mode;  // 0 panel, 1 glyph, 2 icon, 3 picture
};

struct UiQuad {
  float x0, y0, x1, y1;  // screen rectangle
  float u0, v0, u1, v1;  // texture rectangle (v0 at y1, the top)
  float cx, cy;          // the shape's centre
  std::uint8_t color[4];
  std::uint8_t color2[4];
  float params[4];
  float mode;
};

struct Scissor {
  int x = 0, y = 0, w = 0, h = 0;
  bool on = false;
  bool operator==(const Scissor& o) const {
    return on == o.on && (!on || (x == o.x && y == o.y && w == o.w && h == o.h));
  }
};

class UiBatch {
 public:
  bool init(bool gles, std::string& error);
  void begin(int width, int height);
  // Adds a quad drawn with `picture` bound (0: none) inside `clip`.
  void add(const UiQuad& q, GLuint picture, const Scissor& clip);
  // Draws and empties the batch; the glyph and icon atlases are bound to their units.
  void flush(GLuint glyphs, GLuint icons);
  std::size_t quads() const { return vertices_.size() / 4; }
  int drawCalls() const { return drawCalls_; }

 private:
  struct Command {
    GLuint picture;
    Scissor clip;
    std::size_t first, count;  // quads
  };
  GlObject program_, vertexArray_, vertexBuffer_, indexBuffer_;
  GLint screen_ = -1;
  std::vector<UiVertex> vertices_;
  std::vector<Command> commands_;
  std::vector<std::uint32_t> indexScratch_;
  std::size_t vertexCapacity_ = 0, indexQuads_ = 0;
  int width_ = 1, height_ = 1;
  int drawCalls_ = 0;
};

}  // namespace render
