// A gem level built in code around the shipped gem templates: flat ground, the running mother
// carrying a real gem 1.1 ahead of her, the gem line, the follow camera, a level controller of
// kind GemStack with the real ending set, and the run's sound and effect services, whose cues
// (and the vibrations) the tests read back. Track objects are copies of the shipped templates,
// placed on the lane. Frames of 0.02 s: one physics step each.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/core/GameManager.h"
#include "game/core/LevelProperty.h"
#include "game/levels/stack/Crusher.h"
#include "game/levels/stack/GemEnding.h"
#include "game/levels/stack/GemProperties.h"
#include "game/levels/stack/GemReference.h"
#include "game/levels/stack/Pickable_Gem.h"
#include "game/runner/CamFollow.h"
#include "game/runner/PlayerMovement.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/Vectors.h"

namespace game::testing {

using Strings = std::vector<std::string>;

class StackTest : public ShippedProjectTest {
protected:
    static constexpr float kStep = 0.02f;
    /// Coins the level pays.
    static constexpr int kReward = 150;
    /// Where the carried gem rides, ahead of her.
    static constexpr float kCarried = 1.1f;

    StackTest();

    /// Builds the level with her at z 0 and runs its first frame.
    void Open();
    /// Starts the run, as the first press does.
    void Run() { manager->startGame(); }
    /// Runs frames until she is past `z` (at most 20 s).
    void RunPast(float z);
    /// Frames for `seconds`.
    void Wait(float seconds) { tw.RunSeconds(seconds); }

    /// A copy of the shipped template at `path` ("Stack/Gem"), on the lane at (x, z).
    engine::GameObject* Place(const std::string& path, float z, float x = 0.0f);
    GemProperties* PlaceGem(float z, float x = 0.0f);
    /// Loose gems at `z`, `z` + 2.5, ... that join as she runs through them.
    std::vector<GemProperties*> GemsAt(float z, int count);
    /// Runs through `count` gems placed just ahead of her, so that the line holds them.
    std::vector<GemProperties*> Gather(int count);

    // Steps of Open that other stack levels' fixtures share.
    /// Ground, her body and runner, and a copy of `carriedPath` riding 1.1 ahead of her, tagged
    /// "Player"; returns the copy.
    engine::GameObject* BuildRunner(const std::string& carriedPath);
    /// The follow camera and the level she plays, paying kReward.
    LevelProperty* BuildLevel();
    /// The level controller of `kind` over `level`, with the runner and the cameras.
    void BuildManager(LevelType kind, LevelProperty* level);
    /// Ends the construction and runs the first frame.
    void Finish();

    /// The line's gems, in joining order (null entries kept).
    std::vector<GemProperties*> Line() const;
    /// Sounds by clip and volume ("Pick1 1"), shown effects ("particle Poof") and vibrations
    /// ("vibrate 30") since the last call; hides the effects.
    Strings TakeCues();

    engine::GameObject* ground = nullptr;
    engine::GameObject* body = nullptr;
    PlayerMovement* player = nullptr;
    GemProperties* carried = nullptr;
    GemReference* line = nullptr;
    engine::GameObject* things = nullptr;
    CamFollow* follow = nullptr;
    GameManager* manager = nullptr;
    GemEnding* ending = nullptr;
    SoundManager* sound = nullptr;
    ParticleManager* effects = nullptr;

private:
    engine::GameObject* camera_ = nullptr;
};

/// The gem's state as the player sees it: "mud", "raw" or "diamond".
std::string Look(const GemProperties& gem);
/// The diamond's own "_Color", "_Shininess" and "_ReflectColor" overrides, as "name" or
/// "name=value" text in their order ("_Color=1,0.42,0.75,1").
Strings Overrides(const GemProperties& gem);

using engine::testing::Near;

}  // namespace game::testing
