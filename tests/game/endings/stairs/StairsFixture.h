// A small stairs ending built in code: a level controller of the chosen kind, the mother with
// the child's holder (the run's baby and four life-stage figures), a meter stand-in, the follow
// camera with its look-at rig, the climb path through four evolution points, three partners on
// their floors, the fold-down staircase with its door ramp, the spin panel and the final-scene
// partners. Frames of 0.02 s: one physics step each.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/core/GameManager.h"
#include "game/endings/stairs/ArrowSwing.h"
#include "game/endings/stairs/EndingSpin.h"
#include "game/endings/stairs/StairPoint.h"
#include "game/endings/stairs/Stairs.h"
#include "game/endings/stairs/StairsEnding.h"
#include "game/endings/stairs/VirtualCamera.h"
#include "game/runner/CamFollow.h"
#include "game/runner/PlayerMovement.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Vectors.h"

namespace game::testing {

using Strings = std::vector<std::string>;

/// The meter, reduced to its fill.
struct TestBar : BarHandlerBase {
    float fill = 0.5f;
    float FillAmount() const override { return fill; }
    void Updatebar(float val) override { fill += val; }
};

/// Counts the coin bursts the level controller asks for.
struct TestCoins : CoinsGeneratorBase {
    int bursts = 0;
    void Generate(engine::Ref<engine::GameObject>, int) override { ++bursts; }
};

struct EndingSetup {
    LevelType type = LevelType::BabyRaise;
    /// The mother's costume index (baby-raise levels decide by it).
    int costume = 4;
    /// The meter's fill (the other kinds decide by it).
    float fill = 0.95f;
};

class StairsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    /// Coins the level pays.
    static constexpr int kReward = 120;

    StairsTest();
    ~StairsTest() override;

    engine::World& world() { return tw.world(); }

    /// Builds the level and runs its first frame.
    void Open(const EndingSetup& setup = {});
    /// Starts the climb, as the level controller does after the finish line.
    void Climb() { ending->OnPlayerStartMove(); }
    /// Climbs on until the next evolution point reports or the top is reached.
    void PassNextPoint();
    /// Climbs until the stairs break or the top is reached (at most the whole climb).
    void ClimbToTheEnd();
    /// Climbs to the top and opens the spin with the arrow held at `angle` degrees.
    void SpinReady(float angle);
    /// A press and release of the primary pointer anywhere, a frame apart.
    void Tap();

    /// Whether `trigger` was fired on `animator` since the last look (and forgets it).
    static bool Took(engine::Animator* animator, const char* trigger);
    /// Indices of the life-stage figures shown now.
    std::vector<int> ShownFigures() const;
    /// Sounds (by clip: the fanfare is "Upgrade") and shown effects since the last call ("sound Pick3",
    /// "particle Poof"); hides the effects.
    Strings TakeCues();

    engine::testing::LogCapture log;
    engine::testing::TestWorld tw;

    GameManager* manager = nullptr;
    PlayerMovement* player = nullptr;
    CoustumeControllerBase* costume = nullptr;
    TestBar* bar = nullptr;
    TestCoins* coins = nullptr;
    CamFollow* follow = nullptr;
    VirtualCamera* rig = nullptr;
    engine::GameObject* holder = nullptr;
    engine::Animator* baby = nullptr;
    std::vector<engine::Animator*> figures;
    std::vector<engine::Animator*> girls;
    std::vector<StairPoint*> points;
    StairsEnding* ending = nullptr;
    Stairs* stairs = nullptr;
    engine::GameObject* doorRamp = nullptr;
    engine::Animator* door = nullptr;
    engine::GameObject* lastPart = nullptr;
    engine::GameObject* label = nullptr;
    engine::GameObject* endingScreen = nullptr;
    engine::GameObject* endingCam = nullptr;
    engine::GameObject* actionPanel = nullptr;
    engine::GameObject* rotationCam = nullptr;
    EndingSpin* spin = nullptr;
    ArrowSwing* swing = nullptr;
    engine::Animator* richGirl = nullptr;
    engine::Animator* bedGirl = nullptr;
    engine::GameObject* bed = nullptr;
    SoundManager* sound = nullptr;
    ParticleManager* effects = nullptr;
};

/// Positions equal within 1e-3 world units, with both printed when they are not.
inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
    return engine::testing::Near(actual, expected, 1e-3f);
}

}  // namespace game::testing
