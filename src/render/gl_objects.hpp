#pragma once

// Owning handles of GL objects. Every object the renderer makes goes through `make...` here,
// which counts it, so a test can check that drawing a prepared scene makes none.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "render/gl.hpp"

namespace render {

// How many GL objects and uploads a renderer has made since it started.
struct GlCounts {
  std::uint64_t objects = 0;         // textures, buffers, vertex arrays, framebuffers, programs
  std::uint64_t textureUploads = 0;  // whole images given to a texture
  std::uint64_t bufferUploads = 0;   // vertex or index data given to a buffer
  std::uint64_t programs = 0;        // shader programs built
};
// The counts of the renderer at work on this thread (see CountInto), or of no renderer.
GlCounts& glCounts();

// While it lives, what is made on this thread is counted into `counts`: each renderer keeps
// its own, so that two in one process (a host and a test's) do not add into each other.
class CountInto {
 public:
  explicit CountInto(GlCounts& counts);
  ~CountInto();
  CountInto(const CountInto&) = delete;
  CountInto& operator=(const CountInto&) = delete;

 private:
  GlCounts* outer_;
};

enum class GlKind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program, Sampler };

class GlObject {
 public:
  GlObject() = default;
  GlObject(GlKind kind, GLuint id) : kind_(kind), id_(id) {}
  GlObject(GlObject&& o) noexcept : kind_(o.kind_), id_(std::exchange(o.id_, 0)) {}
  GlObject& operator=(GlObject&& o) noexcept {
    if (this != &o) {
      release();
      kind_ = o.kind_;
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  ~GlObject() { release(); }

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void release();

 private:
  GlKind kind_ = GlKind::Texture;
  GLuint id_ = 0;
};

GlObject makeTexture();
GlObject makeBuffer();
GlObject makeVertexArray();
GlObject makeFramebuffer();
GlObject makeRenderbuffer();

// Compiles and links a program from one source of each stage, written without a version line;
// `gles` picks "#version 300 es" with its precisions, otherwise "#version 330 core". An empty
// handle with `error` naming the program and the driver's first message when it fails.
// `defines` ("#define NAME 1" lines) follow the version line in both stages.
GlObject makeProgram(std::string_view name, std::string_view vertex, std::string_view fragment,
                     bool gles, std::string& error, std::string_view defines = {});

}  // namespace render
