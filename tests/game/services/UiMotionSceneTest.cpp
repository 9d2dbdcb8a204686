// The UI Motion scene as shipped: its data wires every component, and each plays as authored.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/ObjectPaths.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {
namespace {

// Looks objects up by path in whichever scene is active at the moment of the call, so OpenScene
// has to succeed before At or Star is used.
class UiMotionSceneTest : public ShippedProjectTest {
protected:
    engine::GameObject& At(std::string_view path) {
        engine::GameObject* o = engine::testing::FindByPath(world().scenes().activeScene().GetRootGameObjects(), path);
        // Throwing ends the test with the missing path in the message, where a null result would
        // be dereferenced by the callers.
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    bool Star(int n) { return At("UI/Stars/Star " + std::to_string(n)).activeSelf(); }
};

TEST_F(UiMotionSceneTest, ThePanelsComeInTheStarsFollowOneAnotherAndTheSignsFaceThePlayer) {
    ASSERT_TRUE(tw.OpenScene("UI Motion"));
    // The waits add up: the checks below see the scene at about 0.2, 0.5 and 1.7 seconds, so
    // changing one wait shifts every later check.
    tw.RunSeconds(0.2f);
    const float entering = At("UI/Enter Panel").transform().localScale().x;
    EXPECT_GT(entering, 0.0f);
    EXPECT_LT(entering, 1.0f);
    EXPECT_LT(At("UI/Fade Panel").GetComponent<engine::CanvasGroup>()->alpha.value(), 0.5f);
    EXPECT_FALSE(Star(1));
    EXPECT_FALSE(At("UI/Hint/Hand").activeSelf());

    tw.RunSeconds(0.3f);
    EXPECT_TRUE(Star(1));
    EXPECT_FALSE(Star(2));
    EXPECT_FLOAT_EQ(At("UI/Bar/Fill").GetComponent<engine::Image>()->fillAmount(), 1.0f);

    tw.RunSeconds(1.2f);
    EXPECT_TRUE(Star(2) && Star(3));
    EXPECT_FLOAT_EQ(At("UI/Enter Panel").transform().localScale().x, 1.0f);
    EXPECT_TRUE(At("UI/Hint/Hand").activeSelf());
    EXPECT_FALSE(At("UI/Saved").activeSelf()) << "the toast flashed and went";

    const glm::vec3 camera = engine::Camera::main()->transform().position();
    for (const char* sign : {"Sign Left", "Sign Right"}) {
        const engine::Transform& t = At(sign).transform();
        // Both vectors have unit length, so a dot product of 1 means the sign's forward axis
        // points directly away from the camera, along the line of sight.
        EXPECT_NEAR(glm::dot(t.forward(), glm::normalize(t.position() - camera)), 1.0f, 1e-4f) << sign;
    }
}

}  // namespace
}  // namespace game::testing
