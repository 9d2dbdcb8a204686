// One frame as the backends see it: the camera, light, fog and sky, the meshes to draw with
// their resolved surfaces, and the quads of particles, sprites, lines, 3D text and the UI.
// RenderSystem fills it from the scene; a backend only reads it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly };

/// Multisampled edges at quality 2. Auto has them except on a software GL (llvmpipe, softpipe),
/// which pays for every sample on the CPU: there they cost more than half the frame.
enum class Antialiasing { Auto, On, Off };

struct CameraData {
    bool valid = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 clearColor{0.5f, 0.7f, 0.9f, 1.0f};
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
};

struct MeshDraw {
    const MeshData* mesh = nullptr;
    /// The object's transform with the mesh's stretch to the renderer's shape.
    glm::mat4 model{1.0f};
    SurfaceParams surface;
    /// Equal for draws that one instanced call can draw (the mesh, the shader, the texture, its
    /// tint and atlas cell); colours, shine, reflection and texture offsets vary per instance.
    std::uint64_t batchKey = 0;
    /// Distance from the camera: near to far within a batch, far to near for transparent draws.
    float distance = 0.0f;
};

/// True when one instanced call can draw both.
bool SameBatch(const MeshDraw& a, const MeshDraw& b);

/// A run of draws drawn by one instanced call.
struct MeshBatch {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

/// Which texture a quad samples and how its alpha is formed.
enum class QuadMode : int {
    Color = 0,        ///< the vertex colour only
    Atlas = 1,        ///< sprite atlas texel times colour
    RoundedRect = 2,  ///< analytic rounded rectangle (shape.w is the corner radius in pixels)
    Text = 3,         ///< regular font distance field, with outline
    TextBold = 4,     ///< bold font distance field, with outline
    Texture = 5,      ///< a material texture (lines), times colour
};

/// A vertex of a textured quad, in world units (scene quads) or screen pixels (UI).
struct QuadVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    /// 0..1 across the quad, for shapes and fills computed per pixel.
    glm::vec2 local{0.0f};
    glm::vec4 color{1.0f};
    /// Text outline colour (a = 0 for none).
    glm::vec4 outline{0.0f};
    /// mode, quad width px, quad height px, corner radius px / outline width (text).
    glm::vec4 shape{0.0f};
    /// fill method (0 none, 1 radial), amount, start angle (radians), clockwise (1) or not (0).
    glm::vec4 fill{0.0f};
};

/// A run of quads drawn in one call. The mode is per vertex (shape.x); the sprite atlas and the
/// font are always bound, so only a material texture or the blend splits a run.
struct QuadBatch {
    const Texture* texture = nullptr;  ///< for QuadMode::Texture vertices
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    bool additive = false;
};

struct QuadList {
    std::vector<QuadVertex> vertices;  // four per quad: bottom-left, bottom-right, top-right, top-left
    std::vector<QuadBatch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    std::size_t quadCount() const { return vertices.size() / 4; }
    /// Appends a quad to the last batch if it matches, else starts a batch.
    void Add(const QuadVertex (&quad)[4], const Texture* texture = nullptr, bool additive = false);
};

struct FrameData {
    CameraData camera;
    /// Towards the light, normalised, world space.
    glm::vec3 lightDirection{0.3f, 0.8f, -0.5f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambientColor{0.45f, 0.45f, 0.5f};
    bool fogEnabled = false;
    glm::vec4 fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogStart = 20.0f;
    float fogEnd = 80.0f;
    /// The sky ramp; null draws the camera's clear colour.
    const Texture* skyRamp = nullptr;
    std::vector<MeshDraw> opaque;       // sorted by batch key, then near to far
    std::vector<MeshDraw> transparent;  // sorted far to near
    std::vector<MeshBatch> opaqueBatches;       // runs of `opaque`, the batch nearest the camera first
    std::vector<std::uint32_t> outlined;        // `opaque` indices of the draws with an outline (quality > 0)
    std::vector<MeshBatch> outlineBatches;      // runs of `outlined` that share a mesh
    std::vector<MeshBatch> transparentBatches;  // runs of `transparent`, in drawing order
    QuadList sceneQuads;                // particles, sprites, lines, 3D text (after the meshes)
    QuadList uiQuads;                   // screen pixels, drawn last, in order
    QuadList labelQuads;                // screen pixels at the depth (z) of a world point, with the scene
    float distortion = 0.0f;
    float time = 0.0f;
    int quality = 2;
    Antialiasing antialiasing = Antialiasing::Auto;
    float resolutionFactor = 1.0f;
    int targetWidth = 1;
    int targetHeight = 1;

    // What was gathered, for stats and tests.
    int particleCount = 0;
    int spriteCount = 0;
    int lineCount = 0;
    int textMeshCount = 0;
    int uiGraphicCount = 0;
    int culledCount = 0;
};

}  // namespace engine
