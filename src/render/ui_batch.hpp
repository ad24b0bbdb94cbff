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
//
// Where the layer is on (software rasterisers), an interface that stays the same from one frame
// to the next is drawn once into a texture of its own and, while it stays so, that texture is
// laid over each frame where the interface covers anything: a still reading panel over a
// turning model then costs one texture read a pixel instead of its panels, text and shadows.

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
  // Darkens what was added so far to `keep` of its colour, as a black veil of alpha 1 - keep
  // over it would: the veil need not be drawn over every pixel.
  void dimDrawn(float keep);
  // Draws and empties the batch; `shapes` is the texture of the glyphs and icons, whose texel
  // coordinates are divided by `shapesWidth` and `shapesHeight`.
  // `target` is the framebuffer the frame goes to.
  void flush(GLuint shapes, int shapesWidth, int shapesHeight, GLuint target);
  // The same into the framebuffer bound, never through the layer and leaving what it knows of
  // the frames alone: for drawing the programs once before they are needed.
  void flushDirect(GLuint shapes, int shapesWidth, int shapesHeight);
  std::size_t quads() const { return quads_; }
  // Of the last frame's interface, as drawn (into the layer, when it came from there).
  int drawCalls() const { return drawCalls_; }
  // Turns the layer on; its texture takes memory only once an interface stays the same.
  void useLayer(bool on);
  // A texture the interface reads changed in place (the glyphs' texture grew letters).
  void texturesChanged() { ++textureChanges_; }
  // Whether the last frame laid the layer over the frame rather than drawing its interface.
  bool fromLayer() const { return fromLayer_; }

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
  void upload(const std::vector<UiVertex>& vertices, std::size_t quads);
  void drawCommands(GLuint shapes, int shapesWidth, int shapesHeight);
  // The layer's tiles this frame's quads touch (into candidateTiles_), and whether drawing them
  // from the layer costs less than drawing the quads.
  bool markTiles();
  void composite(GLuint target);

  // Pictures large and small share the panels' program: each program built holds a software
  // rasteriser's megabyte and more.
  static constexpr int kPrograms = 3;
  static constexpr int programIndex(UiProgram p) {
    return p == UiProgram::Picture ? static_cast<int>(UiProgram::Panel) : static_cast<int>(p);
  }
  static constexpr int kTile = 32;  // pixels a side
  Program programs_[kPrograms];
  Program layerProgram_;
  GlObject vertexArray_, vertexBuffer_, indexBuffer_;
  GlObject white_, nearest_;                    // what a batch of panels without a picture reads
  std::vector<std::vector<UiVertex>> storage_;  // one per command, kept from frame to frame
  std::vector<UiVertex> vertices_;              // the frame's, in draw order
  std::vector<Command> commands_;
  std::vector<std::uint32_t> indexScratch_;
  std::size_t vertexCapacity_ = 0, indexQuads_ = 0, quads_ = 0;
  int width_ = 1, height_ = 1;
  int drawCalls_ = 0;

  bool layerOn_ = false, layerValid_ = false, fromLayer_ = false;
  GlObject layerTexture_, layerFramebuffer_;
  int layerWidth_ = 0, layerHeight_ = 0;
  std::uint64_t lastHash_ = 0, layerHash_ = 0;
  int layerDrawCalls_ = 0;
  std::uint64_t textureChanges_ = 0;
  std::vector<std::uint8_t> tiles_;       // one a tile, row by row from the bottom
  std::vector<UiVertex> tileVertices_;    // what the layer lays over the frame
  std::vector<UiVertex> candidateTiles_;  // a steady frame's, until it is kept in the layer
};

}  // namespace render
