// A small runner world for the tests: a flat ground box on the "Ground" layer, a full-screen
// steering area on the default 1080 × 1920 screen, the running mother with animation controllers
// for her and the baby, and a record of the vibrations and sounds she asks for. Frames of the
// chosen length; at 0.02 s every frame is exactly one physics step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "game/core/GameManager.h"
#include "game/runner/CamFollow.h"
#include "game/runner/FixedTouchField.h"
#include "game/runner/PlayerMovement.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

/// One physics step; frames of this length give one step each.
constexpr float kStep = 0.02f;
constexpr float kFrame60 = 1.0f / 60.0f;

/// Records what the line controller was asked.
struct FakeLine : StackLineBase {
    std::vector<std::string>* calls = nullptr;
    void LerpMethod() override { calls->push_back(gameObject().name() + ".LerpMethod"); }
    bool KillMold(engine::GameObject* node, bool sound) override {
        calls->push_back(gameObject().name() + ".KillMold " + (node ? node->name() : "null") + (sound ? " sound" : ""));
        return true;
    }
};

class RunnerTest : public ::testing::Test {
protected:
    explicit RunnerTest(float frameSeconds = kStep);
    ~RunnerTest() override;

    engine::World& world() { return tw.world(); }

    // --- building ---
    /// The steering area (a full-screen invisible image on a canvas) with a hidden hint object.
    FixedTouchField* MakeTouchField();
    /// A ground box whose top face is at `top`, 8 wide and 400 long, centred on z 150.
    engine::GameObject* MakeGround(float top = 0.0f);
    /// The mother at `at`, standing (Reset done), with her and the baby's controllers
    /// (MakeRunnerAnimator's).
    PlayerMovement* MakePlayer(glm::vec3 at = glm::vec3(0.0f));
    /// A level controller of `type` whose only level starts at `start`, directing `player` and
    /// `camera`. Made after its references, like a loaded scene.
    GameManager* MakeManager(LevelType type, engine::GameObject* start, PlayerMovement* player, CamFollow* camera);
    /// A follow camera on `target` with no offset.
    CamFollow* MakeCamera(engine::GameObject* target);

    // --- the finger (primary pointer, screen pixels) ---
    void Press(glm::vec2 at = {540.0f, 1500.0f});
    void MoveBy(float dx, float dy = 0.0f);
    void Release();
    /// Moves the finger by `dx` pixels in each of `frames` frames.
    void Drag(float dx, int frames);

    /// Steps frames until `condition` holds; the game seconds that took, or -1 after `maxSeconds`.
    float SecondsUntil(const std::function<bool()>& condition, float maxSeconds = 10.0f);

    engine::testing::LogCapture log;  // level loading without content reports itself
    engine::testing::TestWorld tw;
    glm::vec2 finger{540.0f, 1500.0f};
    std::vector<int> vibrations;
    std::vector<std::string> sounds;  // "Curse2 1"
    PlayerMovement* player = nullptr;
    engine::GameObject* ground = nullptr;
};

}  // namespace game::testing
