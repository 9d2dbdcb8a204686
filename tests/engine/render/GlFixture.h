// A hidden window with a GL context shared by the tests of one program (the offscreen video
// driver when there is no display), and a world whose render system draws with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

/// The process's test window, or null (with the reason) when no GL 3.3 context can be made.
Window* TestWindow(std::string* why = nullptr);

/// RGB pixels of a rendered picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    glm::vec3 At(int x, int y) const;
    /// At a point given as fractions of the width and height from the top-left.
    glm::vec3 AtFraction(float fx, float fy) const;
};

class GlTest : public ::testing::Test {
protected:
    void SetUp() override;

    RenderSystem& render() { return tw.world().Module<RenderSystem>(); }
    Picture Draw(int width = 180, int height = 320);

    TestWorld tw;
    Window* window = nullptr;
};

}  // namespace engine::testing
