// The follow camera's placements.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/runner/RunnerFixture.h"

namespace game::testing {
namespace {

// Puts a runner at (3, 1, 10) and checks where each placement call moves the camera. Height and
// distance are the runner's plus the offset, so 1 + 5.5 gives 6.5 and 10 - 7 gives 3, while
// sideways the camera takes only a share of the runner's 3. The table calls the methods directly;
// a later test lets the world's frames do it in automatic mode.
struct PlacementCase {
    const char* what;
    std::function<void(CamFollow&)> place;
    bool autoMode;
    bool excludeX;
    glm::vec3 expected;  // for a runner at (3, 1, 10) and an offset of (0, 5.5, -7)
};

class CamFollowTest : public RunnerTest {
protected:
    CamFollowTest() {
        runner = tw.Create("Runner");
        runner->transform().SetPosition({3.0f, 1.0f, 10.0f});
        camera = MakeCamera(runner);
        camera->offset = {0.0f, 5.5f, -7.0f};
        // No placement leads here, so a camera still at this point was not moved.
        camera->transform().SetPosition({9.0f, 9.0f, 9.0f});
        camera->transform().SetEulerAngles({25.0f, 0.0f, 0.0f});
    }
    engine::GameObject* runner = nullptr;
    CamFollow* camera = nullptr;
};

TEST_F(CamFollowTest, EachPlacementFollowsItsShareOfTheSidewaysMotion) {
    const PlacementCase cases[] = {
        {"follow: two thirds", [](CamFollow& c) { c.follow(); }, false, false, {2.0f, 6.5f, 3.0f}},
        {"follow does nothing in automatic mode", [](CamFollow& c) { c.follow(); }, true, false, {9.0f, 9.0f, 9.0f}},
        {"automatic: a half", [](CamFollow& c) { c.AutoFollow(); }, true, false, {1.5f, 6.5f, 3.0f}},
        {"automatic without x: a fifth", [](CamFollow& c) { c.AutoFollow(); }, true, true, {0.6f, 6.5f, 3.0f}},
        {"quick: a half", [](CamFollow& c) { c.QuickFollow(); }, false, true, {1.5f, 6.5f, 3.0f}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back for every case, or the one that must do nothing would be judged from the place
        // the case before it left.
        camera->transform().SetPosition({9.0f, 9.0f, 9.0f});
        camera->Auto = c.autoMode;
        // The quick case sets this too and still expects a half, so QuickFollow does not heed it.
        camera->ExcludeX = c.excludeX;
        c.place(*camera);
        const glm::vec3 at = camera->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-5f);
        EXPECT_NEAR(camera->transform().eulerAngles().x, 25.0f, 1e-3f) << "placing never turns the camera";
    }
}

TEST_F(CamFollowTest, ARunnerAtX3PutsTheFollowingCameraAtX2) {
    // Without an offset, x is the bare share: two thirds of 3 is 2.
    camera->offset = glm::vec3(0.0f);
    camera->follow();
    EXPECT_FLOAT_EQ(camera->transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(camera->desirPos.x, 2.0f);
}

TEST_F(CamFollowTest, AutomaticModeFollowsAfterEveryFrame) {
    camera->Auto = true;
    tw.Step();
    EXPECT_NEAR(camera->transform().position().z, 3.0f, 1e-5f);
    runner->transform().SetPosition({3.0f, 1.0f, 20.0f});
    tw.Step();
    // The runner moved 10 units and the camera did so within one frame: 20 - 7 is 13, with no lag.
    EXPECT_NEAR(camera->transform().position().z, 13.0f, 1e-5f);
}

TEST_F(CamFollowTest, WithoutATargetTheCameraStays) {
    // An emptied target must make both calls return without touching the camera.
    camera->Target.reset();
    camera->follow();
    camera->QuickFollow();
    EXPECT_EQ(camera->transform().position(), glm::vec3(9.0f));
}

}  // namespace
}  // namespace game::testing
