#include "render/gl_objects.hpp"

#include <vector>

namespace render {

namespace {
GlCounts unowned;
thread_local GlCounts* current = nullptr;
}  // namespace

GlCounts& glCounts() {
  return current ? *current : unowned;
}

CountInto::CountInto(GlCounts& counts) : outer_(std::exchange(current, &counts)) {}
CountInto::~CountInto() {
  current = outer_;
}

void GlObject::release() {
  if (!id_) return;
  switch (kind_) {
    case GlKind::Texture:
      glDeleteTextures(1, &id_);
      break;
    case GlKind::Buffer:
      glDeleteBuffers(1, &id_);
      break;
    case GlKind::VertexArray:
      glDeleteVertexArrays(1, &id_);
      break;
    case GlKind::Framebuffer:
      glDeleteFramebuffers(1, &id_);
      break;
    case GlKind::Renderbuffer:
      glDeleteRenderbuffers(1, &id_);
      break;
    case GlKind::Program:
      glDeleteProgram(id_);
      break;
    case GlKind::Sampler:
      glDeleteSamplers(1, &id_);
      break;
  }
  id_ = 0;
}

namespace {
template <class Gen>
GlObject make(GlKind kind, Gen gen) {
  GLuint id = 0;
  gen(1, &id);
  ++glCounts().objects;
  return GlObject(kind, id);
}

std::string firstLine(const std::string& log) {
  const auto end = log.find('\n');
  return end == std::string::npos ? log : log.substr(0, end);
}

GLuint compile(GLenum stage, std::string_view source, bool gles, std::string_view defines,
               std::string& error) {
  const std::string header = gles
                                 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                   "precision highp sampler2D;\n"
                                 : "#version 330 core\n";
  const std::string text = header + std::string(defines) + std::string(source);
  const GLuint shader = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader: " + firstLine(log.c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlObject makeTexture() {
  return make(GlKind::Texture, glGenTextures);
}
GlObject makeBuffer() {
  return make(GlKind::Buffer, glGenBuffers);
}
GlObject makeVertexArray() {
  return make(GlKind::VertexArray, glGenVertexArrays);
}
GlObject makeFramebuffer() {
  return make(GlKind::Framebuffer, glGenFramebuffers);
}
GlObject makeRenderbuffer() {
  return make(GlKind::Renderbuffer, glGenRenderbuffers);
}

GlObject makeProgram(std::string_view name, std::string_view vertex, std::string_view fragment,
                     bool gles, std::string& error, std::string_view defines) {
  std::string stageError;
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, gles, defines, stageError);
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, gles, defines, stageError) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string(name) + " " + stageError;
    return {};
  }
  const GLuint program = glCreateProgram();
  ++glCounts().objects;
  ++glCounts().programs;
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = std::string(name) + " link: " + firstLine(log.c_str());
    glDeleteProgram(program);
    return {};
  }
  return GlObject(GlKind::Program, program);
}

}  // namespace render
