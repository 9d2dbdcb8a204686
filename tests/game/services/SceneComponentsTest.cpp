// Reveals after delays, signs that keep their back to the camera and objects that keep pace
// with a target along the track.
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "game/services/EnableWithDelay.h"
#include "game/services/ItemFollow.h"
#include "game/services/LookAt.h"
#include "game/services/ServiceTypes.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace game::testing {
namespace {

// Steps a world in fixed frames of 0.05 s and checks what each scene component has done by then.
// Timed reveals go through At, whose times count from the start of the test, so a restarted reveal
// is due at the restart time plus its delay. The followers are tested by moving their target or
// camera by hand and running one frame. Such direct steps are not counted by the clock, so a test
// uses one way or the other.
constexpr float kFrame = 0.05f;

class SceneComponentsTest : public ::testing::Test {
protected:
    SceneComponentsTest() : tw(1, kFrame) { RegisterServiceTypes(); }

    void At(float seconds) { clock.At(seconds); }
    // Reads the own flag of each object, in the order given, so one comparison covers which
    // objects are shown and which are not.
    std::vector<bool> Shown(const std::vector<engine::GameObject*>& objects) {
        std::vector<bool> shown;
        for (const engine::GameObject* o : objects) shown.push_back(o->activeSelf());
        return shown;
    }
    engine::GameObject* Camera(glm::vec3 at) {
        engine::GameObject* camera = tw.Create("Main Camera");
        // The tag matters because the tests hand no camera to LookAt or ItemFollow; they have to
        // find this one themselves.
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform().SetPosition(at);
        return camera;
    }

    engine::testing::TestWorld tw;
    // Keeps a reference to `tw`, so it is declared after it.
    StepClock clock{tw};
};

TEST_F(SceneComponentsTest, EnableWithDelayShowsEachObjectItsTimeAfterTheOneBefore) {
    const std::vector<engine::GameObject*> stars = {tw.Create("Star 1"), tw.Create("Star 2"), tw.Create("Star 3")};
    EnableWithDelay& reveal = AddWoken<EnableWithDelay>(tw, "Stars", [&](EnableWithDelay& r) {
        // Each wait begins one frame after the reveal before it. Star 1 shows at 0.5, star 2 at
        // 0.5 + 0.05 + 0.5 = 1.05, and star 3, whose zero time still costs a frame, at 1.05 + 0.05
        // + 0.05 = 1.15.
        r.ObjectsToShow = {{stars[0], 0.5f}, {stars[1], 0.5f}, {stars[2], 0.0f}};
    });
    using Flags = std::vector<bool>;
    EXPECT_EQ(Shown(stars), (Flags{false, false, false})) << "all hidden when the list is shown";
    At(0.45f);
    EXPECT_EQ(Shown(stars), (Flags{false, false, false}));
    At(0.5f);
    EXPECT_EQ(Shown(stars), (Flags{true, false, false}));
    At(1.0f);
    EXPECT_EQ(Shown(stars), (Flags{true, false, false})) << "the frame after the first counts too";
    At(1.05f);
    EXPECT_EQ(Shown(stars), (Flags{true, true, false}));
    At(1.1f);
    EXPECT_EQ(Shown(stars), (Flags{true, true, false})) << "a zero time still waits the one frame";
    At(1.15f);
    EXPECT_EQ(Shown(stars), (Flags{true, true, true}));

    // Hidden half-way and shown again, the list starts over.
    reveal.gameObject().SetActive(false);
    reveal.gameObject().SetActive(true);
    EXPECT_EQ(Shown(stars), (Flags{false, false, false}));
    // The restart came at 1.15, so star 1 is due at 1.65 and star 2 not before 2.2.
    At(1.7f);
    EXPECT_EQ(Shown(stars), (Flags{true, false, false}));
}

TEST_F(SceneComponentsTest, EnableLaterHidesItsObjectUntilItsTimeHasPassed) {
    engine::GameObject* hint = tw.Create("Hint");
    EnableLater& later = AddWoken<EnableLater>(tw, "Panel", [&](EnableLater& l) {
        l.obj = hint;
        l.time = 1.0f;
    });
    EXPECT_FALSE(hint->activeSelf());
    At(0.95f);
    EXPECT_FALSE(hint->activeSelf());
    At(1.0f);
    EXPECT_TRUE(hint->activeSelf());

    // Switched off and on at 1.0, so the full second runs again and ends at 2.0.
    later.gameObject().SetActive(false);
    later.gameObject().SetActive(true);
    EXPECT_FALSE(hint->activeSelf()) << "showing the panel again hides it again";
    At(2.0f);
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(SceneComponentsTest, ARevealOfItsOwnObjectIsReportedAndLeavesItShown) {
    // In place before the component wakes, because the report is made while AddWoken runs.
    engine::testing::LogCapture log;
    EnableLater& later = AddWoken<EnableLater>(tw, "Self", [](EnableLater& l) {
        // The component sits on the very object it should hide. Hiding it would switch off the
        // component that has to show it again, so it is left active and the mistake is logged.
        l.obj = &l.gameObject();
        l.time = 0.5f;
    });
    EXPECT_TRUE(later.gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("cannot hide and reveal")) << log.Joined();
}

TEST_F(SceneComponentsTest, ASignKeepsItsBackToTheCameraAsEitherMoves) {
    engine::GameObject* camera = Camera({0, 5, -7});
    LookAt& sign = AddWoken<LookAt>(tw, "Sign", [](LookAt& l) { l.transform().SetPosition({2, 1, 10}); });
    struct Step {
        glm::vec3 camera;
        glm::vec3 sign;
    };
    // First nothing has moved, then the camera alone moves closer, then both move and the camera
    // ends up beyond the sign, at z 20 against 12, so the sign has to turn right round.
    for (const Step& s : {Step{{0, 5, -7}, {2, 1, 10}}, Step{{0, 5, 3}, {2, 1, 10}}, Step{{4, 2, 20}, {-1, 0, 12}}}) {
        camera->transform().SetPosition(s.camera);
        sign.transform().SetPosition(s.sign);
        tw.Step();
        const glm::vec3 away = glm::normalize(s.sign - s.camera);
        // Both vectors have length 1, so a dot product of 1 means the same direction; a sign
        // facing the camera would give -1.
        EXPECT_NEAR(glm::dot(sign.transform().forward(), away), 1.0f, 1e-4f)
            << "camera at (" << s.camera.x << ", " << s.camera.y << ", " << s.camera.z << ")";
    }
}

TEST_F(SceneComponentsTest, ItemFollowKeepsLevelWithItsTargetUntilTheTargetPassesTheStop) {
    struct Case {
        const char* name;
        float offsetZ;
        int stopAt;
        std::vector<float> targetZ;
        std::vector<float> ownZ;  // after each step
    };
    // The target's z plus the offset is what is held against the stop, and reaching it already
    // counts as past: with offset 2 and stop 20, 17.9 gives 19.9 and is followed, while 18 gives
    // 20 and is not. The follower then stays where it was instead of moving up to the stop. The
    // test is made anew each frame, so a target that returns from 12 to 6 with a stop of 10 is
    // followed again.
    const Case cases[] = {
        {"follows, then stays", 2.0f, 20, {0, 5, 17.9f, 18, 30}, {2, 7, 19.9f, 19.9f, 19.9f}},
        {"a stop behind the start never moves", 0.0f, -5, {0, 5, 10}, {-3, -3, -3}},
        {"a target coming back is followed again", 0.0f, 10, {5, 12, 6}, {5, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* target = tw.Create("Runner");
        ItemFollow& follow = AddWoken<ItemFollow>(tw, "Bar", [&](ItemFollow& f) {
            f.transform().SetPosition({1.5f, 3, -3});
            f.Target = target;
            // The x and y offsets of 9 are there to be ignored; had they been used, the position
            // would leave (1.5, 3).
            f.offset = {9, 9, c.offsetZ};
            f.stopAt = c.stopAt;
        });
        for (std::size_t i = 0; i < c.targetZ.size(); ++i) {
            target->transform().SetPosition({-2, 0, c.targetZ[i]});
            tw.Step();
            const glm::vec3 own = follow.transform().position();
            EXPECT_NEAR(own.z, c.ownZ[i], 1e-4f) << "target at z " << c.targetZ[i];
            EXPECT_EQ(glm::vec2(own.x, own.y), glm::vec2(1.5f, 3)) << "x and y stay its own";
        }
        // Both go at once, the follower before the target it refers to, so that nothing from this
        // case runs on in the next.
        engine::DestroyImmediate(&follow.gameObject());
        engine::DestroyImmediate(target);
    }
}

TEST_F(SceneComponentsTest, ItemFollowCanTakeTheMainCameraAsItsTarget) {
    engine::GameObject* camera = Camera({0, 5, 4});
    ItemFollow& follow = AddWoken<ItemFollow>(tw, "Sky", [](ItemFollow& f) {
        f.AutoSetCam = true;
        f.offset = {0, 0, 30};
        f.stopAt = 1000;
    });
    tw.Step();
    // Target was never set by the test; the component filled it in from the tagged camera, and z
    // is then 4 + 30 = 34.
    EXPECT_EQ(follow.Target.get(), camera);
    EXPECT_NEAR(follow.transform().position().z, 34.0f, 1e-4f);
}

}  // namespace
}  // namespace game::testing
