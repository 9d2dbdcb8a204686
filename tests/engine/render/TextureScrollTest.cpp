// Water stripes scroll through the renderer's own "_MainTex" offset, wrapping, while the shared
// material keeps its offset.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureScroll.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {
namespace {

TEST(TextureScrollTest, ScrollsTheRenderersOwnOffsetAndWraps) {
    TestWorld tw(1, 0.1f);
    auto water = std::make_shared<Material>("Water");
    water->mainTexture = "stripes";
    // A start other than zero shows that scrolling adds to the material's offset. After 1 s at the
    // speeds below, x is 0.25 + 0.5 = 0.75 and y is 0.5 - 0.2 = 0.3.
    water->textureOffset = {0.25f, 0.5f};
    GameObject* a = tw.Create("Water");
    a->AddComponent<MeshRenderer>()->material = water;
    auto* scroll = a->AddComponent<TextureScroll>();
    scroll->speed = {0.5f, -0.2f};
    GameObject* b = tw.Create("Still water");
    b->AddComponent<MeshRenderer>()->material = water;
    // A scroll with no MeshRenderer beside it must get through the steps without harm.
    tw.Create("No renderer")->AddComponent<TextureScroll>();

    tw.Step(10);  // 1 s
    // surface() gives the values this renderer draws with, so its own offset shows here while the
    // material stays as it was.
    const glm::vec2 after = a->GetComponent<MeshRenderer>()->surface().textureOffset;
    EXPECT_NEAR(after.x, 0.75f, 1e-3f);
    EXPECT_NEAR(after.y, 0.3f, 1e-3f);
    tw.Step(10);
    EXPECT_NEAR(scroll->offset().x, 0.25f, 1e-3f) << "1.25 wraps to 0.25";
    // After 2 s y is 0.5 - 0.4 = 0.1, still within range, so only x has wrapped.
    EXPECT_NEAR(scroll->offset().y, 0.1f, 1e-3f);
    EXPECT_EQ(water->textureOffset, glm::vec2(0.25f, 0.5f)) << "the shared material is untouched";
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->surface().textureOffset, glm::vec2(0.25f, 0.5f));
}

}  // namespace
}  // namespace engine::testing
