// The mother and baby templates as the game uses them: every trigger the game fires on them
// reaches its state, the fall ends back in a walk, and on the test track both walk once the run
// starts.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/data/Data.h"
#include "engine/ui/Ui.h"
#include "game/runner/FigurePose.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {
namespace {

class FigureTemplatesTest : public ShippedProjectTest {
protected:
    // EXPECT_NE only records the failure, because an ASSERT cannot leave a function that returns a
    // value. The null result goes on to the caller, which has to stop on it.
    engine::GameObject* Copy(const char* path) {
        engine::GameObject* original = engine::Resources::LoadTemplate(path);
        EXPECT_NE(original, nullptr) << path;
        return original ? engine::Instantiate(*original) : nullptr;
    }
    // Turns the leg's resting direction, its local -Y, by the joint's rotation and measures the
    // angle in the YZ plane, with forward and back counted alike. At rest d is (0, -1, 0), so
    // atan2(0, 1) gives 0; a turn of 30 degrees about X gives 30. A missing leg gives 0, which
    // fails the lower bounds the tests set.
    static float Swing(engine::GameObject* figure) {
        const engine::Transform* leg = figure->transform().Find("Hips/LegL");
        if (!leg) return 0.0f;
        const glm::vec3 d = leg->localRotation() * glm::vec3(0, -1, 0);
        return std::abs(glm::degrees(std::atan2(d.z, -d.y)));
    }
};

TEST_F(FigureTemplatesTest, EveryTriggerTheGameFiresReachesItsState) {
    struct Case {
        const char* path;
        std::vector<const char*> triggers;
        std::vector<const char*> others;  // floats and bools the game sets
    };
    const Case cases[] = {
        {"Figures/Mother",
         {"Idle", "Walk", "Run", "Falling", "Stumble", "Drunk", "HoldRocket", "groinHit", "kiss", "picked", "dance", "kick", "Sit"},
         {"val", "IsMoving"}},
        {"Figures/Baby",
         {"Idle", "Walk", "Run", "Falling", "Stumble", "Crawl", "SadWalk", "CatWalk", "CarSit", "fly", "HoldRocket", "die"},
         {"Cry", "PickR", "PickL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* figure = Copy(c.path);
        ASSERT_NE(figure, nullptr);
        auto* anim = figure->GetComponent<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(figure->GetComponent<FigurePose>(), nullptr);
        for (const char* p : c.others) EXPECT_TRUE(anim->HasParameter(p)) << p;
        tw.Step(2);
        // The triggers go out one per frame with no reset between them, so each state is entered
        // from the one before it: "Walk" from "Idle", "Run" from "Walk".
        for (const char* t : c.triggers) {
            anim->SetTrigger(t);
            tw.Step();
            EXPECT_EQ(anim->currentState(), t) << "after the trigger " << t;
            EXPECT_FALSE(anim->IsTriggerSet(t)) << t << " is used up, so it cannot fire again later";
        }
        // The loop left the mother in "Sit" and the baby in "die", so the walk comes first and the
        // fall starts from it. The 1.3 seconds have to cover the fall and the way back.
        anim->SetTrigger("Walk");
        tw.Step();
        anim->SetTrigger("Falling");
        tw.RunSeconds(1.3f);
        EXPECT_EQ(anim->currentState(), "Walk") << "a fall ends in a walk";
        EXPECT_GT(Swing(figure), 5.0f) << "the legs swing";
        // The mother stays in the shared world, but inactive, while the baby's pass runs.
        figure->SetActive(false);
    }
    EXPECT_FALSE(log.Contains("no parameter")) << "the poses read only what the animators declare";
}

TEST_F(FigureTemplatesTest, OnTheTestTrackMotherAndBabyWalkOnceTheRunStarts) {
    ASSERT_TRUE(tw.OpenScene("Runner Track", 3));
    engine::GameObject* player = engine::GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    engine::Transform* m = player->transform().Find("Mother");
    engine::Transform* b = player->transform().Find("Baby");
    ASSERT_TRUE(m && b);
    engine::GameObject* mother = &m->gameObject();
    engine::GameObject* baby = &b->gameObject();
    EXPECT_EQ(mother->GetComponent<engine::Animator>()->currentState(), "Idle");

    // A frame runs between press and release, so the two do not arrive in the same step.
    engine::Input::Inject(engine::PointerEvent::Down({540.0f, 1500.0f}));
    tw.Step();
    engine::Input::Inject(engine::PointerEvent::Up({540.0f, 1500.0f}));
    tw.RunSeconds(0.5f);
    EXPECT_EQ(mother->GetComponent<engine::Animator>()->currentState(), "Walk");
    EXPECT_EQ(baby->GetComponent<engine::Animator>()->currentState(), "Walk");
    // A leg passes through zero in the middle of every stride, so one sample could be small in a
    // good walk. The peak over 60 frames is compared instead.
    float most = 0.0f;
    for (int i = 0; i < 60; ++i) {
        tw.Step();
        most = std::max(most, Swing(mother));
    }
    EXPECT_GT(most, 20.0f) << "her legs swing as she runs";
}

}  // namespace
}  // namespace game::testing
