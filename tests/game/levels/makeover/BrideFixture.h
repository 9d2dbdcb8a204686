// The shipped "Bride Run" scene for the bride-makeover tests: opened with its level loaded, the
// bride standing at the start in her plain slip and the meter at half. Dress items are the real
// templates, placed by real spawners on the lane at x 0 where she runs straight through them.
// Frames of 0.02 s: one physics step each, so that triggers are crossed cleanly.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/levels/makeover/BrideMakeOverData.h"
#include "game/levels/makeover/DressHolder.h"
#include "game/levels/makeover/PickableHandlerBride.h"
#include "game/meter/BarHandler.h"
#include "game/runner/PlayerMovement.h"
#include "tests/game/levels/makeover/MakeoverKit.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {

class BrideTest : public ShippedProjectTest {
protected:
    BrideTest();

    /// Opens the scene (the bride run, or another with the bride in it) and waits for the
    /// level's content.
    void Open(const std::string& scene = "Bride Run");
    /// A spawner for entry `index` of `group` on the lane at `z`, after its first frame.
    PickableHandlerBride* PlaceItem(BrideMakeOverType group, int index, float z);
    /// Starts the run if it has not started, and runs until she is past `z`.
    void RunPast(float z);
    /// Puts her at `z` on the lane's centre line.
    void PlaceAt(float z);

    /// Places in the dress holder's list of `group` whose piece is shown.
    std::vector<int> Shown(BrideMakeOverType group) const;
    /// Shows piece `index` of every group, as if she had picked them.
    void WearEverywhere(int index);
    const DressHolder::Pieces& Pieces(BrideMakeOverType group) const;

    float Fill() const { return bar->FillAmount(); }
    void SetFill(float fill);
    float Walk() const { return anim->GetFloat("val"); }
    /// Sounds heard and effects shown since the last call: "sound Pick3 1", "particle Poof".
    Strings TakeCues();
    /// Where the Poof effect was shown last.
    glm::vec3 PoofAt() const;

    static int Stored(const char* key);
    static void Store(const char* key, int value);

    BrideMakeOverData* catalogue = nullptr;
    DressHolder* dress = nullptr;
    PlayerMovement* bride = nullptr;
    engine::Animator* anim = nullptr;
    BarHandler* bar = nullptr;
};

inline constexpr BrideMakeOverType kGroups[] = {BrideMakeOverType::Skirt, BrideMakeOverType::Hairs,
                                                BrideMakeOverType::UpperBody, BrideMakeOverType::Shoes,
                                                BrideMakeOverType::Crown};
const char* GroupName(BrideMakeOverType group);

}  // namespace game::testing
