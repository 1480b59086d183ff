#pragma once
// The renderers' shared GL plumbing: shader programs from source, and vertex
// attribute offsets in the form GL takes them.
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

inline const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace engine::gl
