// A small baby-raise (or other) level for the meter tests: flat ground, the running mother with
// five costumes, her reactions and the baby, the alignment bar with its name label, a level
// controller with the pickable and gate tables; the run's sound and particle managers, whose
// cues (and the vibrations) the tests read back. Frames of 0.02 s: one physics step each, so that
// triggers are crossed cleanly.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/core/GameManager.h"
#include "game/meter/BarHandler.h"
#include "game/meter/CoustumeController.h"
#include "game/meter/Gate.h"
#include "game/meter/GatesData.h"
#include "game/meter/GatesHandler.h"
#include "game/meter/Mother.h"
#include "game/meter/Pickable.h"
#include "game/meter/PickableData.h"
#include "game/runner/PlayerMovement.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Vectors.h"

namespace game::testing {

using Strings = std::vector<std::string>;

constexpr float kStep = 0.02f;

struct LevelSetup {
    LevelType type = LevelType::BabyRaise;
    ClothCatergory start = ClothCatergory::Neutral;
    /// The bar's fill and grade offset at the start.
    float fill = 0.5f;
    int index = 0;
    /// Combinations of each costume.
    int combinations = 1;
    /// The costume controller's getfromPrevious.
    bool carryOver = false;
};

class MeterTest : public ::testing::Test {
protected:
    MeterTest();
    ~MeterTest() override;

    engine::World& world() { return tw.world(); }

    /// Builds the level and runs its first frame (every Start).
    void Open(const LevelSetup& setup = {});
    /// Starts the run, as the first press does.
    void Run();
    /// Runs frames until the mother is past `z` (at most 10 s).
    void RunPast(float z);
    /// Puts the mother at sideways position `x`, keeping her height and distance.
    void PlaceAt(float x);
    /// Lets every fill tween end: a change and the restart after it take 0.3 s each.
    void Settle() { tw.RunSeconds(1.0f); }

    float Fill() const { return bar->FillAmount(); }
    /// The costumes shown now, by index.
    std::vector<int> ShownCostumes() const;
    /// The combination of `costume` that is shown, -1 for none.
    static int ShownCombination(const Coustume& costume);
    /// What was heard, shown and felt since the last call: sounds and the cry loop in the order
    /// they started, then the effects shown (and hides them), then the vibrations.
    Strings TakeCues();

    /// A template object (never active, only copied) in the template scene.
    engine::GameObject* MakeTemplate(const std::string& name);
    /// A pickable 1 unit wide on the lane at `z`, with its good and bad visuals.
    Pickable* MakePickable(PickableItems item, float z);
    Pickable* MakeCollidePickable(ItemType type, float z);
    /// A door template with label, flat icon, arrow, tint and both particle objects (hidden).
    Gate* MakeDoorTemplate();
    /// A pair across the lane at `z`; its doors are built when it first runs.
    GatesHandler* MakePair(float z, GatePickable left, GatePickable right);

    engine::testing::LogCapture log;  // a level without content reports itself
    engine::testing::TestWorld tw;
    Strings openingCues;  // what the level's first frame asked for
    // Cues read as "sound Pick4 1", "cry BabyCrying 0.35", "stop cry", "particle Poof 0,2.5,2",
    // "vibrate 50".
    Strings costumeEvents;  // "costume 3", each time a costume's event fires

    engine::GameObject* ground = nullptr;
    PlayerMovement* player = nullptr;
    engine::Animator* motherAnim = nullptr;
    engine::Animator* babyAnim = nullptr;
    engine::GameObject* car = nullptr;
    engine::GameObject* wings = nullptr;
    Mother* mother = nullptr;
    engine::GameObject* babyLeftBehind = nullptr;
    engine::GameObject* crying = nullptr;
    CoustumeController* costumes = nullptr;
    std::vector<Coustume*> cloth;
    BarHandler* bar = nullptr;
    engine::Text* nameLabel = nullptr;
    GameManager* manager = nullptr;
    LevelProperty* level = nullptr;
    engine::GameObject* failScreen = nullptr;
    engine::GameObject* camera = nullptr;
    PickableData* table = nullptr;
    GatesData* gates = nullptr;
    SoundManager* sound = nullptr;
    ParticleManager* effects = nullptr;
};

/// Positions equal within 1e-4 world units, with both printed when they are not.
using engine::testing::Near;

/// The bar's colour at each grade: Evil black … Angel white, in quarter steps.
glm::vec4 GradeColour(float value);

}  // namespace game::testing
