// The renderer tint: its defaults, the texture option and a missing material slot.
#include <gtest/gtest.h>

#include "engine/render/Render.h"
#include "game/services/SetColor.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

// Checks that the tint colours one renderer through its own property overrides and leaves the
// material, which other renderers may share, as it was. Each test adds the component, changes its
// fields and then steps the world once, since the tint is applied by that step and not by the
// assignments. A slot the renderer lacks must leave no override behind, only a log entry.
TEST(SetColorTint, FirstRunTintsItsOwnRendererWithoutTouchingTheSharedMaterial) {
    engine::testing::TestWorld tw;
    auto material = std::make_shared<engine::Material>("Shared");
    material->color = {0.2f, 0.2f, 0.2f, 1.0f};
    engine::GameObject* o = tw.Create("Step");
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->material = material;
    auto* tint = o->AddComponent<SetColor>();
    EXPECT_EQ(tint->ren.get(), renderer) << "takes its object's renderer";
    EXPECT_EQ(tint->color, glm::vec4(1.0f)) << "white by default";
    tint->color = {0.9f, 0.4f, 0.1f, 1.0f};
    // Both property names are emptied so that the step has to fill in the defaults checked below.
    tint->propertyColor.clear();
    tint->changeTexture = true;
    tint->texture = "stripes";
    tint->propertyTexture.clear();
    tw.Step();
    EXPECT_EQ(tint->propertyColor, "_Color");
    EXPECT_EQ(tint->propertyTexture, "_MainTex");
    EXPECT_EQ(renderer->color(), tint->color);
    const engine::PropertyBlock block = renderer->GetPropertyBlock();
    ASSERT_NE(block.Find("_MainTex"), nullptr);
    EXPECT_EQ(block.Find("_MainTex")->texture, "stripes");
    EXPECT_EQ(material->color, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
}

TEST(SetColorTint, AMissingSlotIsReportedAndChangesNothing) {
    // Declared before the world, so it is already capturing while the world is built and is
    // destroyed after it.
    engine::testing::LogCapture log;
    engine::testing::TestWorld tw;
    engine::GameObject* o = tw.Create("Step");
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    auto* tint = o->AddComponent<SetColor>();
    // The renderer was given no material, so there is no slot 2 to tint.
    tint->MatIndex = 2;
    tint->color = {1.0f, 0.0f, 0.0f, 1.0f};
    tw.Step();
    EXPECT_TRUE(renderer->overrides.empty());
    EXPECT_TRUE(log.Contains("material slot 2")) << log.Joined();
}

}  // namespace
}  // namespace game::testing
