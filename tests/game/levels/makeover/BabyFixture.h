// The shipped "Baby Makeover" scene for the baby-makeover tests: opened with its level loaded,
// the mother standing at the start with the baby in its plain vest and the meter at half. Outfit
// items are the real templates, placed by real spawners on the lane at x 0 where she runs
// straight through them. Frames of 0.02 s: one physics step each, so that triggers are crossed
// cleanly.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/levels/makeover/BabyMakeOverData.h"
#include "game/levels/makeover/BabyOutfitSpawner.h"
#include "game/meter/BarHandler.h"
#include "game/runner/PlayerMovement.h"
#include "tests/game/levels/makeover/MakeoverKit.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {

class BabyTest : public ShippedProjectTest {
protected:
    BabyTest();

    /// Opens the scene and waits for the level's content.
    void Open();
    /// A spawner for entry `index` of `group` on the lane at `z`, after its first frame.
    BabyOutfitSpawner* PlaceItem(BabyOutfitType group, int index, float z);
    /// Starts the run if it has not started, and runs until she is past `z` or stops.
    void RunPast(float z);
    /// Puts her at `z` on the lane's centre line.
    void PlaceAt(float z);

    /// Places in the catalogue group whose piece is shown.
    std::vector<int> Shown(BabyOutfitType group) const;
    /// Shows piece `index` of every group, as if the baby had been dressed in them.
    void WearEverywhere(int index);

    float Fill() const { return bar->FillAmount(); }
    void SetFill(float fill);
    /// The baby was told to `state` ("Walk", "Crawl"): its trigger is pending or it plays it.
    bool BabyWent(const char* state) const;

    BabyMakeOverData* catalogue = nullptr;
    PlayerMovement* mother = nullptr;
    engine::Animator* baby = nullptr;
    BarHandler* bar = nullptr;
};

inline constexpr BabyOutfitType kOutfitGroups[] = {BabyOutfitType::Pyjamas, BabyOutfitType::Hairs,
                                                   BabyOutfitType::TieBows, BabyOutfitType::Diapers,
                                                   BabyOutfitType::Hats};
const char* GroupName(BabyOutfitType group);

}  // namespace game::testing
