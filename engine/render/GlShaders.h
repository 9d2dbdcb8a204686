// GLSL sources of the GL backend and a small program builder. The sources carry no #version
// line: each is compiled behind the prelude of a dialect, GLSL 3.30 core on the desktop and
// GLSL ES 3.00 (WebGL 2) in the browser, so every source must stay valid in both.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <epoxy/gl.h>

namespace engine::gl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kCompositeFragment;

enum class ShaderDialect { Glsl330, Essl300 };

/// GLSL ES 3.00 in a browser build, GLSL 3.30 core everywhere else.
ShaderDialect PlatformDialect();
/// The lines compiled before every source of that dialect.
const char* ShaderPrelude(ShaderDialect dialect);

/// What a mesh program variant does; features a variant leaves out are compiled out.
enum MeshFeature : unsigned {
    kMeshUnlit = 1,       ///< flat colour and emission, no light
    kMeshOutline = 2,     ///< the outline pass's flat colour
    kMeshTexture = 4,
    kMeshHighlights = 8,  ///< the rim light of quality 1 and up
    kMeshSpecular = 16,   ///< highlights of shiny instances (with kMeshHighlights)
    kMeshReflect = 32,    ///< the sky mirrored by reflective instances
    kMeshFog = 64,
    kMeshFeatureLimit = 128,
};
/// The variant that draws `features`: those that do not apply to it dropped (an outline is only
/// its colour and fog, unlit surfaces get no light).
unsigned MeshVariant(unsigned features);
/// Every distinct variant.
std::vector<unsigned> MeshVariants();
/// The #define lines of a variant, compiled between the prelude and the source.
std::string MeshVariantDefines(unsigned features);

struct ProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};
/// Every program the backend builds but the mesh variants, for checks that compile them all.
std::span<const ProgramSource> ProgramSources();

/// Compiles and links; 0 with `error` holding the driver's log on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, const char* name, std::string& error,
                    ShaderDialect dialect = PlatformDialect(), const std::string& defines = {});

}  // namespace engine::gl
