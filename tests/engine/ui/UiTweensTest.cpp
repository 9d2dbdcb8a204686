// UI tweens reach their end values under a fixed frame time, keep fills in range and end with
// their component.
#include <gtest/gtest.h>

#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Runs tweens on the components of one node, steps the test world by set amounts of time and
// compares the fields with the requested end values. The constructor puts the node under a new
// canvas, so a test adds just the components it animates.
class UiTweensTest : public UiTest {
protected:
    UiTweensTest() { node = Node(MakeCanvas(), "Panel"); }
    GameObject* node;
};

TEST_F(UiTweensTest, EachKindEndsAtItsValue) {
    auto* image = node->AddComponent<Image>();
    auto* group = node->AddComponent<CanvasGroup>();
    auto* rect = node->GetComponent<RectNode>();
    image->SetFillAmount(0.0f);
    image->color = {1.0f, 0.5f, 0.25f, 1.0f};
    float highestFill = 0.0f;
    // The target 1.5 lies above a full fill. The callback records the highest value seen during
    // the run, which catches an overshoot that the check of the end value would miss.
    Tweens::DoFillAmount(*image, 1.5f, 0.5f).OnUpdate([&] { highestFill = std::max(highestFill, image->fillAmount()); });
    Tweens::DoFade(*group, 0.0f, 0.5f);
    Tweens::DoFade(*image, 0.2f, 0.5f);
    Tweens::DoAnchorPos(*rect, {-300, 450}, 0.5f);
    tw.RunSeconds(0.25f);
    EXPECT_GT(group->alpha, 0.0f) << "still under way halfway";
    EXPECT_LT(group->alpha, 1.0f);
    // 0.25 + 0.3 s passes the 0.5 s duration.
    tw.RunSeconds(0.3f);

    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    EXPECT_LE(highestFill, 1.0f) << "the image clamps what the tween gives it";
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(image->color, glm::vec4(1.0f, 0.5f, 0.25f, 0.2f)) << "a fade leaves the colour alone";
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(-300, 450));

    Tweens::DoColor(*image, {0, 1, 0, 1}, 0.2f);
    tw.RunSeconds(0.3f);
    EXPECT_EQ(image->color, glm::vec4(0, 1, 0, 1));
}

TEST_F(UiTweensTest, EndsWhenItsComponentIsDestroyed) {
    auto* image = node->AddComponent<Image>();
    // The tween would last a second and the test takes two steps, so its end can only come from
    // the destroyed image.
    Tween fill = Tweens::DoFillAmount(*image, 0.0f, 1.0f);
    tw.Step();
    DestroyImmediate(image);
    tw.Step();
    EXPECT_FALSE(fill.IsActive());
}

}  // namespace
}  // namespace engine::testing
