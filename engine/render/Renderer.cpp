// Frame counting shared by the backends, and the null backend.
#include "engine/render/Renderer.h"

namespace engine {

// Only images and frames add up over time; the other figures are overwritten and describe the
// latest frame.
void Renderer::Count(const FrameData& f, bool image) {
    if (image) ++stats_.images;
    else ++stats_.frames;
    stats_.meshDraws = static_cast<int>(f.opaque.size() + f.transparent.size());
    stats_.transparentDraws = static_cast<int>(f.transparent.size());
    stats_.outlineDraws = static_cast<int>(f.outlined.size());
    stats_.meshBatches = static_cast<int>(f.opaqueBatches.size() + f.outlineBatches.size() + f.transparentBatches.size());
    stats_.culled = f.culledCount;
    stats_.sceneQuads = static_cast<int>(f.sceneQuads.quadCount());
    stats_.uiQuads = static_cast<int>(f.uiQuads.quadCount());
    stats_.particles = f.particleCount;
    stats_.sprites = f.spriteCount;
    stats_.lines = f.lineCount;
    stats_.textMeshes = f.textMeshCount;
    stats_.uiGraphics = f.uiGraphicCount;
    stats_.skyDrawn = f.camera.valid && f.camera.clearFlags == CameraClearFlags::Skybox && f.skyRamp != nullptr;
}

// The frame is still counted, so the statistics work without any drawing.
bool NullRenderer::DrawToImage(const FrameData& frame, std::vector<std::uint8_t>& rgb, std::string& error) {
    Count(frame, true);
    rgb.clear();
    error = "the null renderer draws no pictures (run with a window or the offscreen video driver)";
    return false;
}

// Colour and outline width are not compared, so they may differ within a batch. Without a texture,
// tint and atlas rect have no say. BatchKey must hash the same fields, or equal surfaces would no
// longer lie together.
bool SameBatch(const MeshDraw& a, const MeshDraw& b) {
    const SurfaceParams &x = a.surface, &y = b.surface;
    if (a.mesh != b.mesh || x.shader != y.shader || x.mainTexture != y.mainTexture) return false;
    return !x.mainTexture || (x.textureTint == y.textureTint && x.atlasRect == y.atlasRect);
}

// Only the last batch can grow, which preserves the drawing order: textures A, A, B, A make three
// batches. The index is taken before the vertices are appended, so it names this quad.
void QuadList::Add(const QuadVertex (&quad)[4], const Texture* texture, bool additive) {
    const auto index = static_cast<std::uint32_t>(vertices.size() / 4);
    if (batches.empty() || batches.back().texture != texture || batches.back().additive != additive)
        batches.push_back({texture, index, 0, additive});
    ++batches.back().quadCount;
    vertices.insert(vertices.end(), quad, quad + 4);
}

}  // namespace engine
