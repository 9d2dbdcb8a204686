// Renders the sample scene to render_check.png in the test's build folder (this checkout's own)
// for a person to look at, and checks that the picture came out.
#include <cstdio>

#include <stb_image.h>

#include "tests/engine/render/GlFixture.h"
#include "tests/engine/render/SampleScene.h"

namespace engine::testing {
namespace {

using DemoTest = GlTest;

TEST_F(DemoTest, SampleSceneRendersToPng) {
    BuildSampleScene(tw.world());
    BuildSampleUi(tw.world());
    tw.Step(40);  // particles spread out
    const char* path = "render_check.png";
    std::string error;
    ASSERT_TRUE(render().Screenshot(path, 540, 960, &error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path, &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    stbi_image_free(pixels);
    const RenderStats& s = render().renderer()->stats();
    EXPECT_GT(s.meshDraws, 50);
    EXPECT_GT(s.particles, 20);
    EXPECT_TRUE(s.skyDrawn);
}

}  // namespace
}  // namespace engine::testing
