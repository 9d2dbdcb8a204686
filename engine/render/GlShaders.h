// GLSL sources of the GL backend and a small program builder.
#pragma once

#include <string>

#include <epoxy/gl.h>

namespace engine::gl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kCompositeFragment;

/// Compiles and links; 0 with `error` holding the driver's log on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, const char* name, std::string& error);

}  // namespace engine::gl
