// The drawing backend interface. GlRenderer draws with OpenGL into a window (or an off-screen
// image); NullRenderer draws nothing but counts what it was given, for headless runs and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FrameData.h"
#include "engine/ui/UiTypes.h"

namespace engine {

/// What the last frame held, and running totals.
struct RenderStats {
    std::uint64_t frames = 0;
    std::uint64_t images = 0;  ///< off-screen pictures (screenshots)
    int meshDraws = 0;         ///< opaque and transparent meshes after culling
    int outlineDraws = 0;
    /// Instanced calls that draw them: opaque, outline and transparent batches.
    int meshBatches = 0;
    int transparentDraws = 0;
    int culled = 0;
    int sceneQuads = 0;
    int uiQuads = 0;
    int particles = 0;
    int sprites = 0;
    int lines = 0;
    int textMeshes = 0;
    int uiGraphics = 0;
    bool skyDrawn = false;
    /// Draw calls the backend issued for the last frame and the triangles they drew (outlines
    /// and every instance included); zero for the null backend, which draws nothing.
    int drawCalls = 0;
    std::int64_t triangles = 0;
    /// Samples per pixel of the last frame's 3D scene; 0 when it was not multisampled.
    int samples = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Pixels of the screen (window drawable) the frame is drawn to.
    virtual ScreenSize screenSize() const = 0;
    /// Draws the frame to the screen and presents it.
    virtual void DrawFrame(const FrameData& frame) = 0;
    /// Draws the frame off-screen at frame.targetWidth × targetHeight and reads it back as RGB
    /// rows, top row first. False, with `error` set, when it cannot.
    virtual bool DrawToImage(const FrameData& frame, std::vector<std::uint8_t>& rgb, std::string& error) = 0;
    /// False for the null backend.
    virtual bool drawsPixels() const = 0;

    const RenderStats& stats() const { return stats_; }

protected:
    /// Records what a frame held; backends call it for every frame they take.
    void Count(const FrameData& frame, bool image);
    RenderStats stats_;
};

/// Draws nothing; counts every frame and what it held.
class NullRenderer : public Renderer {
public:
    explicit NullRenderer(ScreenSize size = {}) : size_(size) {}
    ScreenSize screenSize() const override { return size_; }
    void SetScreenSize(ScreenSize size) { size_ = size; }
    void DrawFrame(const FrameData& frame) override { Count(frame, false); }
    bool DrawToImage(const FrameData& frame, std::vector<std::uint8_t>& rgb, std::string& error) override;
    bool drawsPixels() const override { return false; }

private:
    ScreenSize size_;
};

}  // namespace engine
