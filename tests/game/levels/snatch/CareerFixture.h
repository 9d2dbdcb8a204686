// A career level for the tests: the track test level (project templates, services, a flat lane
// with its surface at 0, the running mother, the meter and the fail screen) made a career level,
// with the four careers of the shipped templates (items under Career/Items, the gate
// Career/Gate) and the grown-up child of Career/GrownUp beside her, who wears each career's head
// and hand items. Gates and items are copies of the shipped templates, run into as the player
// would.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/levels/snatch/CareerData.h"
#include "game/levels/snatch/CareerGate.h"
#include "game/levels/snatch/CareerPickable.h"
#include "tests/game/runner/TrackFixture.h"
#include "tests/support/GameCues.h"

namespace game::testing {

class CareerTest : public TrackTest {
protected:
    CareerTest();

    /// The career level with the meter at `fill`, standing at the start.
    void OpenCareer(float fill = 0.5f);
    /// A copy of the shipped gate pair offering `left` and `right`, at `at`; run to its first frame.
    CarrerGateHandler* PlaceGates(CareerType left, CareerType right, glm::vec3 at);
    /// An item spawner of `type` at `at`, run as level content runs; its item, or null.
    CareerPickable* PlaceItem(CareerType type, glm::vec3 at);
    /// Sets the meter's fill at once.
    void SetFill(float fill);
    /// Runs the given seconds.
    void Wait(float seconds) { tw.RunSeconds(seconds); }
    /// Puts her in front of `item` and lets her run through it.
    void Pick(CareerPickable& item);
    /// Chooses `type` as a hit gate does.
    void Choose(CareerType type) { careers->SelectCareer(type); }

    const Carrer& Entry(CareerType type) const { return careers->carrer[static_cast<std::size_t>(type)]; }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    /// One-shot sounds since the last look ("MomUpgrade@1.0").
    static std::vector<std::string> Sounds() { return OneShotSounds(); }
    static int CountOf(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    CareerData* careers = nullptr;
    engine::GameObject* child = nullptr;

private:
    bool running_ = false;
};

}  // namespace game::testing
