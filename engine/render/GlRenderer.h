// GlRenderer: the OpenGL 3.3 core backend. It draws the 3D scene into an off-screen target (at
// the resolution factor, multisampled at quality 2), puts it on screen through the distortion
// pass and draws the UI on top at full resolution. Screenshots run the same passes into an
// image of their own size.
#pragma once

#include <memory>
#include <string>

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

    ScreenSize screenSize() const override;
    void DrawFrame(const FrameData& frame) override;
    bool DrawToImage(const FrameData& frame, std::vector<std::uint8_t>& rgb, std::string& error) override;
    bool drawsPixels() const override { return ok(); }

private:
    struct Impl;
    Window& window_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
