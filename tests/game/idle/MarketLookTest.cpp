// The market's presentation pieces: tags over pads, the walking figure, the opening shot.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectNode.h"
#include "game/idle/MarketLook.h"
#include "tests/game/idle/MarketFixture.h"

namespace game::testing {
namespace {

// Builds small market scenes with one or two extra objects given as JSON, steps the world, and
// reads the result from transforms and active flags. The price tag test moves the camera to either
// side of the pad, the figure test flips an animator flag, and the opening shot test just lets
// time pass. Objects are looked up by path after OpenMarket, because the extras do not exist until
// the scene is open.
class MarketLookTest : public MarketTest {
protected:
    json CameraJson(glm::vec3 position, glm::vec3 rotation) {
        return {{"name", "Camera"},
                {"tag", "Untagged"},
                {"position", {position.x, position.y, position.z}},
                {"rotation", {rotation.x, rotation.y, rotation.z}},
                {"components", {{{"type", "Camera"}}}}};
    }
};

TEST_F(MarketLookTest, APriceTagSitsOverItsPadAndHidesWhenThePadIsBehindTheCamera) {
    json tag = json::parse(R"({"name": "Tags", "components": [{"type": "Canvas"}], "children": [
        {"name": "Tag", "components": [{"type": "RectNode", "anchorMin": [0, 0], "anchorMax": [0, 0]},
                                       {"type": "WorldLabel", "target": "Fruit/Locked/Pad"}]}]})");
    // The camera has no yaw, so it looks towards +z and pitches 40 degrees down from height 6.
    OpenMarket({.extra = json::array({CameraJson({0, 6, -4}, {40, 0, 0}), tag})});
    engine::Camera& camera = *Find("Camera")->GetComponent<engine::Camera>();
    engine::GameObject& label = *Find("Tags/Tag");
    tw.Step();
    // The expected point is worked out after the step, from the same camera and pad positions the
    // label has just used.
    const glm::vec3 expected = camera.WorldToScreenPoint(Find("Fruit/Locked/Pad")->transform().position());
    const glm::vec2 centre = label.GetComponent<engine::RectNode>()->screenRect().center();
    EXPECT_NEAR(centre.x, expected.x, 0.5f);
    EXPECT_NEAR(centre.y, expected.y, 0.5f);
    // Hiding is done through the scale, 1 for shown and 0 for hidden, so the active flag would not
    // tell the two apart.
    EXPECT_EQ(label.transform().localScale(), glm::vec3(1.0f));

    Find("Camera")->transform().SetPosition({0, 6, 20});  // the pad is now behind it
    tw.Step();
    EXPECT_EQ(label.transform().localScale(), glm::vec3(0.0f));
    Find("Camera")->transform().SetPosition({0, 6, -4});
    tw.Step();
    EXPECT_EQ(label.transform().localScale(), glm::vec3(1.0f)) << "shown again at its own size";
}

TEST_F(MarketLookTest, TheFigureSwingsItsLegsOnlyWhileWalking) {
    json figure = json::parse(R"({"name": "Figure", "components": [
        {"type": "Animator", "parameters": [{"name": "IsMoving", "kind": "Bool"}], "states": [{"name": "Idle"}]},
        {"type": "WalkPose", "leftLeg": "Figure/Left", "rightLeg": "Figure/Right"}],
        "children": [{"name": "Left"}, {"name": "Right"}]})");
    OpenMarket({.extra = json::array({figure})});
    engine::Transform& leg = Find("Figure/Left")->transform();
    tw.RunSeconds(1.0f);
    EXPECT_NEAR(glm::length(glm::vec3(glm::eulerAngles(leg.localRotation()))), 0.0f, 1e-3f);
    Find("Figure")->GetComponent<engine::Animator>()->SetBool("IsMoving", true);
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        tw.Step();
        // The leg passes through rest in each swing, so one frame could read almost nothing; the
        // peak over all 60 frames is what counts. The angle has no sign, so a swing forwards and
        // one backwards measure alike.
        widest = std::max(widest, std::abs(glm::degrees(glm::angle(leg.localRotation()))));
    }
    EXPECT_GT(widest, 25.0f);
    EXPECT_LE(widest, 30.5f);
}

TEST_F(MarketLookTest, TheOpeningShotGivesTheScreenBack) {
    OpenMarket({.extra = json::array({json::parse(
        R"({"name": "Shot", "active": false, "components": [{"type": "HideAfter", "seconds": 2.5}]})")})});
    // The object is loaded inactive and switched on here, so the 2.5 s are measured from this
    // moment. The two checks bracket it: 2.4 s is still shown, 2.6 s is gone.
    Find("Shot")->SetActive(true);
    tw.RunSeconds(2.4f);
    EXPECT_TRUE(Shown("Shot"));
    tw.RunSeconds(0.2f);
    EXPECT_FALSE(Shown("Shot"));
}

}  // namespace
}  // namespace game::testing
