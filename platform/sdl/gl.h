#pragma once
// The one place that includes GL: libepoxy's loader, never SDL_opengl.h.
#include <epoxy/gl.h>

#include <string>

namespace platform {

// Compiles and links a vertex + fragment shader pair. 0 with `error` set when it fails.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace platform
