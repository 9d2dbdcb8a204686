// The shipped "Room Decor" scene for the decor tests: opened with its first level loaded and the
// mother standing at the start with the meter at half. Walls, panels, gates and boxes are the real
// templates; tests place their own on the open lane past the level's start (its first wall stands
// at z 16) or run the level's own. Frames of 0.02 s: one physics step each.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/levels/decor/DecoreReference.h"
#include "game/levels/decor/DecoreWall.h"
#include "game/levels/decor/Pickable_Decore.h"
#include "game/levels/decor/RoomDecorEnding.h"
#include "game/levels/decor/RoomDecorManager.h"
#include "game/meter/BarHandler.h"
#include "game/runner/PlayerMovement.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {

using Strings = std::vector<std::string>;

class DecorTest : public ShippedProjectTest {
protected:
    DecorTest();

    /// Opens the scene and waits for the level's content.
    void Open();
    /// A wall from the shipped template at `z` on the lane, after its first frame.
    DecoreWall* PlaceWall(float z, DecoreSides left, DecoreSides right);
    /// A stand-alone panel from the shipped template at (`x`, `z`), after its first frame.
    Pickable_Decore* PlacePanel(float x, float z, DecoreTypes type, ItemType condition);
    /// Starts the run if it has not started, and runs until she is past `z` (or stops).
    void RunPast(float z);
    /// Puts her at (`x`, `z`), keeping her height.
    void PlaceAt(float x, float z);
    /// Puts the finish line at `z`.
    void MoveFinish(float z);

    float Fill() const { return bar->FillAmount(); }
    void SetFill(float fill);
    float Walk() const { return anim->GetFloat("val"); }
    /// Sounds heard and effects shown since the last call: "sound Pick3 1", "particle Poof".
    Strings TakeCues();

    /// Copies of `templateName` (the root object's name) under the catalogue's node.
    int CopiesUnderCatalogue(const std::string& templateName) const;
    /// The catalogue record of `type`.
    DecoreReference::Pickable_Obj& Record(DecoreTypes type);

    DecoreReference* catalogue = nullptr;
    RoomDecorManager* pile = nullptr;
    RoomDecorEnding* ending = nullptr;
    PlayerMovement* mother = nullptr;
    engine::Animator* anim = nullptr;
    BarHandler* bar = nullptr;
    engine::GameObject* finish = nullptr;
};

/// Sides of a wall.
DecoreSides Side(DecoreTypes type, ItemType condition, float value = 0.1f);

}  // namespace game::testing
