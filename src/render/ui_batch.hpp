#pragma once

// The interface primitives of one frame, gathered into one vertex buffer and drawn at the end
// of the frame in as few draw calls as the pictures and clips allow.
//
// Each kind of primitive has a program of its own: a software rasteriser runs every branch of a
// shader for every pixel, so one program for all of them made each pixel of a full-screen dim
// pay for a panel's distance field, a glyph's and a picture's texture reads. Plain fills (dims,
// strips, the inside of a large panel) take the cheapest program; glyphs and icons one that
// reads the one texture they share; panels' edges and the small pictures that sit on them one;
// large pictures one without the panels' branch.

#include <cstdint>
#include <string>
#include <vector>

#include "render/gl_objects.hpp"

namespace render {

struct UiVertex {
  float x, y;    // screen pixels from the bottom-left
  float u, v;    // texture coordinates (a panel: its shadow's spread in u; glyphs: texels)
  float lx, ly;  // pixels from the shape's centre
  std::uint8_t color[4];
  std::uint8_t color2[4];  // border or outline
  float params[4];
  float mode;  // the panels' program: 0 panel, 1 picture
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

enum class UiProgram { Flat, Panel, Sdf, Picture };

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
  // Adds a quad drawn by `program` (with `picture` bound for a picture) inside `clip`.
  void add(const UiQuad& q, UiProgram program, GLuint picture, const Scissor& clip);
  // Forgets what was added so far: something opaque is about to cover the whole screen.
  void dropAll();
  // Draws and empties the batch; `shapes` is the texture of the glyphs and icons, whose texel
  // coordinates are divided by `shapesWidth` and `shapesHeight`.
  void flush(GLuint shapes, int shapesWidth, int shapesHeight);
  std::size_t quads() const { return quads_; }
  int drawCalls() const { return drawCalls_; }

 private:
  struct Command {
    UiProgram program;
    GLuint picture;
    Scissor clip;
    float x0, y0, x1, y1;      // what its quads cover
    std::size_t storage;       // its vertices: storage_[storage]
    std::size_t first, count;  // quads in the vertex buffer, set at flush
  };
  struct Program {
    GlObject gl;
    GLint screen = -1, uvScale = -1;
  };
  static constexpr int kPrograms = 4;
  Program programs_[kPrograms];
  GlObject vertexArray_, vertexBuffer_, indexBuffer_;
  GlObject white_, nearest_;                    // what a batch of panels without a picture reads
  std::vector<std::vector<UiVertex>> storage_;  // one per command, kept from frame to frame
  std::vector<UiVertex> vertices_;              // the frame's, in draw order
  std::vector<Command> commands_;
  std::vector<std::uint32_t> indexScratch_;
  std::size_t vertexCapacity_ = 0, indexQuads_ = 0, quads_ = 0;
  int width_ = 1, height_ = 1;
  int drawCalls_ = 0;
};

}  // namespace render
