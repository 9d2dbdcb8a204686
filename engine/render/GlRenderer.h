// GlRenderer: the OpenGL 3.3 core backend. It draws the 3D scene into an off-screen target (at
// the resolution factor, multisampled at quality 2 where the GL is not a software one), puts it
// on screen through the distortion pass and draws the UI on top at full resolution. Screenshots
// run the same passes into an image of their own size.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"

namespace engine {

class Window;

class GlRenderer : public Renderer {
public:
    /// Uses the window's context, which must stay alive (and current) as long as this renderer.
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    /// False when the shaders failed to build; error() says why. A failed renderer draws nothing.
    bool ok() const;
    const std::string& error() const;
    /// The driver's GL_RENDERER string ("llvmpipe (LLVM 15.0.6, 256 bits)" and the like).
    const std::string& rendererName() const;

    ScreenSize screenSize() const override;
    void DrawFrame(const FrameData& frame) override;
    bool DrawToImage(const FrameData& frame, std::vector<std::uint8_t>& rgb, std::string& error) override;
    bool drawsPixels() const override { return ok(); }
    /// The driver draws on the CPU (Mesa's llvmpipe or softpipe, SwiftShader).
    bool softwareGl() const;

    /// Whether a GL_RENDERER string names a GL that draws on the CPU.
    static bool IsSoftwareGl(std::string_view renderer);
    /// Samples per pixel of the 3D scene: 4 at quality 2 unless `antialiasing` or a software GL
    /// (under Auto) says none; 0 below quality 2.
    static int SceneSamples(int quality, Antialiasing antialiasing, bool softwareGl);

private:
    struct Impl;
    Window& window_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
