#pragma once
// The renderers' shared GL plumbing: shader programs from source, and vertex
// attribute offsets in the form GL takes them.
#include "engine/base/Math.hpp"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>
#include <string_view>

namespace engine::gl {

// A linked program from the two sources; 0 (with the compiler's or linker's
// words in the error log, headed by `what`) when either fails.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, std::string_view what);

// True when GL has raised no error since it was last asked; otherwise logs
// "<what> set-up failed" with the error.
bool SetUpSucceeded(std::string_view what);

inline const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

inline void Uniform(GLint location, const Vector3& v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace engine::gl
