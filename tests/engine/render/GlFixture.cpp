/*
 * Gives GL tests one hidden window for the whole process, a new renderer per test, and pictures
 * whose pixels read back as colours. SetUp has to succeed before Draw, because it installs the
 * renderer that Draw uses; without a context it skips the test.
 */
#include "tests/engine/render/GlFixture.h"

namespace engine::testing {

Window* TestWindow(std::string* why) {
    static std::string error;
    // Created on the first call only, so a failure is not retried and its reason stays in error
    // for later callers.
    static std::unique_ptr<Window> window = [] {
        WindowOptions o;
        o.width = 180;
        o.height = 320;
        o.hidden = true;
        o.vsync = false;
        return Window::Create(o, error);
    }();
    if (why) *why = error;
    return window.get();
}

glm::vec3 Picture::At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec3 Picture::AtFraction(float fx, float fy) const {
    return At(static_cast<int>(fx * static_cast<float>(width)), static_cast<int>(fy * static_cast<float>(height)));
}

void GlTest::SetUp() {
    std::string why;
    window = TestWindow(&why);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 core context can be made here: " << why;
    RegisterRenderTypes();
    auto gl = std::make_unique<GlRenderer>(*window);
    ASSERT_TRUE(gl->ok()) << gl->error();
    render().SetRenderer(std::move(gl));
}

Picture GlTest::Draw(int width, int height) {
    Picture p;
    std::string error;
    EXPECT_TRUE(render().RenderToImage(width, height, p.rgb, &error)) << error;
    p.width = width;
    p.height = height;
    // After a failed render the picture becomes black at full size, which keeps At within the
    // buffer.
    if (p.rgb.size() != static_cast<std::size_t>(width) * height * 3) p.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    return p;
}

}  // namespace engine::testing
