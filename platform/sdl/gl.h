#pragma once
// The one place that includes GL: libepoxy's loader, never SDL_opengl.h.
#include <epoxy/gl.h>

#include <cstddef>
#include <string>

namespace platform {

// Compiles and links a vertex + fragment shader pair. 0 with `error` set when it fails.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// Enables vertex attribute `index` as `count` floats, `offset` bytes into each vertex of
// `stride` bytes in the bound array buffer.
void floatAttribute(GLuint index, GLint count, GLsizei stride, size_t offset);

// Sends a frame's vertices or indices to the buffer bound to `target`. The old storage is
// orphaned, so the last frame's draws never hold this one up; `capacity` grows by half again
// whenever the data outgrows it, and is never below `minimum`.
void streamBuffer(GLenum target, const void* data, size_t bytes, size_t& capacity, size_t minimum);

}  // namespace platform
