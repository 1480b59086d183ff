/*
 * Turns pairs of GLSL sources into linked GL programs and reports GL failures in the error log.
 * LinkProgram sends both stages through Compile, links them and hands the program to the caller,
 * who has to delete it; its failure paths delete what was made and return 0. SetUpSucceeded
 * belongs at the end of a run of set-up calls, because GL keeps an error until it is asked for.
 */
#include "engine/render/GlProgram.hpp"

#include "engine/base/Log.hpp"

#include <array>

namespace engine::gl {

namespace {

GLuint Compile(GLenum type, const char* source, std::string_view what) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::array<char, 2048> text{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    Log::Error("{} shader does not compile: {}", what, text.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string_view what) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, what);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, what);
  // Both stages are compiled before either result is looked at, so one run logs the errors of
  // both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks an attached shader for deletion and frees it along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::array<char, 2048> text{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    Log::Error("{} shader program does not link: {}", what, text.data());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

bool SetUpSucceeded(std::string_view what) {
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR) return true;
  Log::Error("{} set-up failed: GL error 0x{:x}", what, static_cast<unsigned>(error));
  return false;
}

}  // namespace engine::gl
