// A figure posed from its animation controller: strides that swing legs against arms, the
// poses of the states the game fires, the walk styles "val" selects, blends between states, the
// bool gestures, and figures that lack parts or a controller.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/runner/FigurePose.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

using engine::AnimParameterKind;

// Builds a small figure out of named pivots, drives its animator with triggers, floats and bools,
// and reads the pose back from the pivots' rotations and the height of the hips. A test calls
// MakeFigure first, then Fire to enter a state, then StepTo to reach a known point of its pass,
// since most poses change with time. Angles are read in degrees, with forward as positive, so
// limbs and torso can be compared by sign.
constexpr float kFrame = 1.0f / 60.0f;

// Holds the pivots of the figure built last; a second MakeFigure in one test overwrites them, so
// the earlier figure is switched off first.
class FigurePoseTest : public ::testing::Test {
protected:
    // A 1.7-high figure: hips at 0.85, shoulders on the torso, legs from the hips.
    engine::GameObject* MakeFigure(bool withAnimator = true, bool withArms = true) {
        root = tw.Create("Figure");
        if (withAnimator) {
            anim = root->AddComponent<engine::Animator>();
            for (const char* t : {"Idle", "Walk", "Run", "Falling", "Stumble", "Crawl", "dance"})
                anim->parameters.push_back({t, AnimParameterKind::Trigger});
            anim->parameters.push_back({"val", AnimParameterKind::Float});
            anim->parameters.push_back({"Cry", AnimParameterKind::Bool});
            anim->parameters.push_back({"PickR", AnimParameterKind::Bool});
            anim->parameters.push_back({"IsMoving", AnimParameterKind::Bool});
            anim->states = {{"Idle", 2.0f}, {"Walk", 0.8f}, {"Run", 0.6f}, {"Falling", 1.0f, false},
                            {"Stumble", 0.8f, false}, {"Crawl", 1.0f}, {"dance", 2.0f}};
            for (const engine::AnimState& s : anim->states) {
                // One transition for each state, taken on the trigger of the same name and tied to
                // no source state, so Fire reaches any state from any other.
                engine::AnimTransition t;
                t.to = s.name;
                t.conditions = {{s.name}};
                t.canTransitionToSelf = true;
                t.duration = blendSeconds;
                anim->transitions.push_back(t);
            }
        }
        hips = Pivot("Hips", root, {0, 0.85f, 0});
        torso = Pivot("Torso", hips, {0, 0, 0});
        Pivot("Head", torso, {0, 0.45f, 0});
        // Without arms the two arm pointers are not set, so such a test must not read them.
        if (withArms) {
            // Positions are relative to the parent: the torso sits at the hips, so 0.85 + 0.42
            // puts the shoulders at 1.27.
            armL = Pivot("ArmL", torso, {-0.25f, 0.42f, 0});
            armR = Pivot("ArmR", torso, {0.25f, 0.42f, 0});
        }
        legL = Pivot("LegL", hips, {-0.11f, -0.07f, 0});
        legR = Pivot("LegR", hips, {0.11f, -0.07f, 0});
        pose = root->AddComponent<FigurePose>();
        return root;
    }
    engine::GameObject* Pivot(const char* name, engine::GameObject* parent, glm::vec3 at) {
        engine::GameObject* o = tw.Create(name);
        o->transform().SetParent(&parent->transform(), false);
        o->transform().SetLocalPosition(at);
        return o;
    }
    /// Where a limb hangs, in the figure's space: (0, -1, 0) at rest.
    static glm::vec3 Hang(const engine::GameObject* limb) { return limb->transform().rotation() * glm::vec3(0, -1, 0); }
    /// Degrees a limb swings forward (its end ahead of its pivot) about the figure's x.
    static float Forward(const engine::GameObject* limb) {
        // A hanging limb (0, -1, 0) gives 0 degrees; one pointing equally down and ahead gives 45.
        const glm::vec3 d = Hang(limb);
        return glm::degrees(std::atan2(d.z, -d.y));
    }
    /// Degrees the torso leans forward.
    float Lean() const {
        const glm::vec3 up = torso->transform().rotation() * glm::vec3(0, 1, 0);
        return glm::degrees(std::atan2(up.z, up.y));
    }
    float HipsY() const { return hips->transform().localPosition().y; }
    // The frame after the trigger lets the animator take the transition, so the new state is
    // current on return.
    void Fire(const char* trigger) {
        anim->SetTrigger(trigger);
        tw.Step();
    }
    /// Steps until the animator's state is `fraction` through its pass.
    void StepTo(float fraction) {
        // A frame covers at most 0.028 of a pass, in the 0.6 s Run. The window is 0.03 wide, so it
        // cannot be stepped over. After 600 frames, 10 s, the loop gives up without a failure and
        // the checks that follow judge the pose as it is.
        for (int i = 0; i < 600 && std::abs(anim->normalizedTime() - fraction) > 0.015f; ++i) tw.Step();
    }

    // Read while MakeFigure builds the transitions, so a test has to set it before that call; 0
    // switches states at once.
    float blendSeconds = 0.0f;
    engine::testing::TestWorld tw{1, kFrame};
    engine::GameObject* root = nullptr;
    engine::Animator* anim = nullptr;
    FigurePose* pose = nullptr;
    engine::GameObject *hips = nullptr, *torso = nullptr, *armL = nullptr, *armR = nullptr, *legL = nullptr, *legR = nullptr;
};

TEST_F(FigurePoseTest, AStrideSwingsTheLegsAgainstEachOtherAndTheArmsAgainstTheLegs) {
    struct Case {
        const char* state;
        float minSwing;  // degrees of the left leg at a quarter cycle
        float maxSwing;
    };
    for (const Case& c : {Case{"Walk", 25.0f, 35.0f}, Case{"Run", 40.0f, 60.0f}}) {
        SCOPED_TRACE(c.state);
        MakeFigure();
        Fire(c.state);
        StepTo(0.25f);
        EXPECT_GT(Forward(legL), c.minSwing) << "left leg ahead at a quarter cycle";
        EXPECT_LT(Forward(legL), c.maxSwing);
        EXPECT_NEAR(Forward(legR), -Forward(legL), 1.0f) << "right leg behind by as much";
        EXPECT_LT(Forward(armL), -10.0f) << "left arm swings back while the left leg is ahead";
        EXPECT_GT(Forward(armR), 10.0f);

        float low = 1e9f, high = -1e9f;
        // 60 frames are 1 s, more than a whole pass of Walk (0.8 s) or Run (0.6 s), so the highest
        // and lowest points are both seen.
        for (int i = 0; i < 60; ++i) {
            tw.Step();
            low = std::min(low, HipsY());
            high = std::max(high, HipsY());
        }
        EXPECT_GT(high - low, 0.02f) << "the hips bob";
        // The next round builds another figure in the same world.
        root->SetActive(false);
    }
}

TEST_F(FigurePoseTest, EachStateTheGameFiresHasItsPose) {
    MakeFigure();
    tw.Step(2);
    EXPECT_NEAR(Forward(legL), 0.0f, 1.0f) << "standing: legs straight down";
    EXPECT_LT(Hang(armL).y, -0.9f) << "standing: arms down";

    Fire("Falling");
    StepTo(0.4f);
    EXPECT_GT(Hang(armL).y, 0.6f) << "falling: arms thrown up";
    EXPECT_GT(Hang(armR).y, 0.6f);

    Fire("Stumble");
    StepTo(0.5f);
    EXPECT_GT(Lean(), 30.0f) << "stumbling: pitched forward";
    EXPECT_GT(Forward(armL), 50.0f) << "stumbling: arms out to catch herself";

    Fire("Crawl");
    StepTo(0.3f);
    // The body's own up direction: its y is 1 when standing and close to 0 when lying flat.
    const glm::vec3 back = hips->transform().rotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(back.y, 0.3f) << "crawling: the body lies flat";
    // Below 70 percent of the standing height, about 0.6.
    EXPECT_LT(HipsY(), 0.85f * 0.7f) << "crawling: the hips come down";
    // Measured against the world and not the torso, so the arms must bend away from the flat body
    // to point down.
    EXPECT_LT(Hang(armL).y, -0.8f) << "crawling: the arms reach down to the ground";
    EXPECT_LT(Hang(legL).y, -0.8f) << "crawling: knees on the ground";

    Fire("dance");
    StepTo(0.25f);
    const glm::vec3 facing = hips->transform().rotation() * glm::vec3(0, 0, 1);
    // A quarter turn carries the forward axis from z to x, giving 1; 0.8 allows for about 37
    // degrees of error.
    EXPECT_GT(facing.x, 0.8f) << "dancing: a quarter of the spin done";

    Fire("Idle");
    tw.Step(3);
    EXPECT_NEAR(HipsY(), 0.85f, 0.02f) << "back to standing";
}

TEST_F(FigurePoseTest, ValSelectsWalkStylesThatLookDifferent) {
    struct Look {
        float lean, armSwing, bob, armOut;
    };
    // Leaves the animator in its Walk and changes only val, so the looks it returns differ by
    // style alone.
    auto Measure = [&](float val) {
        anim->SetFloat("val", val);
        // 90 frames are 1.5 s, and styleVal then confirms that the easing has arrived.
        tw.Step(90);  // the style eases in
        EXPECT_NEAR(pose->styleVal(), val, 0.01f);
        Look l{};
        StepTo(0.25f);
        l.lean = Lean();
        const float ahead = Forward(armR);
        const glm::vec3 out = Hang(armR);
        // The right arm's outward side is positive x, so spreading it gives a positive angle.
        l.armOut = glm::degrees(std::atan2(out.x, -out.y));
        StepTo(0.75f);
        // The two samples lie half a cycle apart, at opposite ends of the swing. Half their
        // difference is the swing itself, without any constant forward hold: 30 and -20 would give
        // 25.
        l.armSwing = (ahead - Forward(armR)) * 0.5f;
        float low = 1e9f, high = -1e9f;
        // 48 frames are 0.8 s, one full pass of Walk.
        for (int i = 0; i < 48; ++i) {
            tw.Step();
            low = std::min(low, HipsY());
            high = std::max(high, HipsY());
        }
        l.bob = high - low;
        return l;
    };
    MakeFigure();
    Fire("Walk");
    // The styles are measured one after the other on the same figure, each easing in from the one
    // before.
    const Look neutral = Measure(0.0f), good = Measure(0.2f), bad = Measure(0.4f), evil = Measure(1.0f);

    EXPECT_GT(bad.lean, neutral.lean + 10.0f) << "bad slouches";
    EXPECT_LT(bad.armSwing, neutral.armSwing * 0.5f) << "bad lets the arms hang";
    EXPECT_LT(good.lean, neutral.lean) << "good walks upright";
    EXPECT_GT(good.bob, neutral.bob * 2.0f) << "good skips";
    EXPECT_GT(evil.armOut, neutral.armOut + 10.0f) << "evil spreads clawing arms";
    EXPECT_GT(evil.armSwing, neutral.armSwing) << "evil stomps";
    EXPECT_GT(evil.lean, neutral.lean + 5.0f) << "evil hunches";
}

TEST_F(FigurePoseTest, ABlendedChangeOfStateStartsFromThePoseItLeaves) {
    blendSeconds = 0.25f;
    MakeFigure();
    Fire("Walk");
    StepTo(0.25f);
    const float before = Forward(legL);
    anim->SetTrigger("Falling");
    tw.Step();
    // One frame is only a fifteenth of the 0.25 s blend, so the leg may have moved just a little
    // from where the walk had it.
    EXPECT_NEAR(Forward(legL), before, 6.0f) << "no jump on the first blended frame";
    EXPECT_LT(Hang(armL).y, 0.0f) << "the arms are not up yet";
    // Runs past the end of the blend, leaving the falling pose alone.
    tw.RunSeconds(0.3f);
    EXPECT_GT(Hang(armL).y, 0.6f) << "the blend is over";
}

TEST_F(FigurePoseTest, BoolGesturesOverlayTheStateAndAGrabClearsItsBool) {
    MakeFigure();
    Fire("Walk");
    anim->SetBool("Cry", true);
    tw.Step();
    EXPECT_GT(Hang(armL).y, 0.3f) << "crying: hands to the face";
    anim->SetBool("Cry", false);
    tw.Step();
    EXPECT_LT(Hang(armL).y, -0.5f);

    anim->SetBool("PickR", true);
    // Caught in the middle of the grab; the further 0.35 s bring it to 0.6 s, by when it has ended
    // and cleared its own bool.
    tw.RunSeconds(0.25f);
    EXPECT_GT(Hang(armR).x, 0.6f) << "grabbing to the right";
    EXPECT_TRUE(anim->GetBool("PickR"));
    tw.RunSeconds(0.35f);
    EXPECT_FALSE(anim->GetBool("PickR")) << "the grab is over, so the next theft can set it again";
    EXPECT_LT(Hang(armR).y, -0.5f);

    Fire("Idle");
    anim->SetBool("IsMoving", true);
    // Takes the largest swing over 1 s and in either direction, so the test need not know where in
    // the stride it begins.
    float most = 0.0f;
    for (int i = 0; i < 60; ++i) {
        tw.Step();
        most = std::max(most, std::abs(Forward(legL)));
    }
    EXPECT_GT(most, 20.0f) << "moving in the idle state walks";
}

TEST_F(FigurePoseTest, AFigureWithoutArmsOrWithoutAControllerIsPosedWithWhatItHas) {
    MakeFigure(true, false);
    Fire("Walk");
    StepTo(0.25f);
    EXPECT_GT(Forward(legL), 20.0f) << "legs still walk without arms";

    root->SetActive(false);
    // Adds no animator, and anim still points to the first figure's, so nothing may be fired from
    // here on.
    MakeFigure(false);
    tw.Step(5);
    EXPECT_NEAR(Forward(legL), 0.0f, 1.0f) << "no controller: she stands";
    EXPECT_NEAR(HipsY(), 0.85f, 0.01f);
}

TEST(WalkStyleTest, ValsBetweenTheKeysBlendTheirNeighbours) {
    const WalkStyle neutral = WalkStyle::ForVal(0.0f), good = WalkStyle::ForVal(0.2f), bad = WalkStyle::ForVal(0.4f);
    // 0.3 lies midway between the keys 0.2 and 0.4, so a linear blend is their plain average.
    // Outside the keys the nearest one holds.
    const WalkStyle between = WalkStyle::ForVal(0.3f);
    EXPECT_FLOAT_EQ(between.lean, (good.lean + bad.lean) * 0.5f);
    EXPECT_FLOAT_EQ(WalkStyle::ForVal(-1.0f).lean, neutral.lean) << "below the first key";
    EXPECT_FLOAT_EQ(WalkStyle::ForVal(3.0f).armOut, WalkStyle::ForVal(1.0f).armOut) << "above the last key";
}

}  // namespace
}  // namespace game::testing
