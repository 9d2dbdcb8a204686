// A crown level built in code around the shipped crown templates, on the gem level's test world:
// the running mother carrying a real crown 1.1 ahead of her, the crown line, and a level
// controller of kind CrownStack with the shipped coronation set, whose kill zone lies `zoneAhead`
// units in front of her start.
#pragma once

#include <string>
#include <vector>

#include "game/levels/stack/Coronation_Ending.h"
#include "game/levels/stack/CrownProperties.h"
#include "game/levels/stack/CrownRefrence.h"
#include "game/levels/stack/PickableCrown.h"
#include "tests/game/levels/stack/StackFixture.h"

namespace game::testing {

class CrownTest : public StackTest {
protected:
    /// Where the kill zone sits in the shipped coronation set.
    static constexpr float kZoneInSet = 211.0f;

    void OpenCrowns(float zoneAhead = 60.0f);

    CrownProperties* PlaceCrown(float z, float x = 0.0f);
    /// Runs through `count` crowns placed just ahead of her, so that the line holds them.
    std::vector<CrownProperties*> GatherCrowns(int count);
    /// The line's crowns, in joining order (null entries kept).
    std::vector<CrownProperties*> Crowns() const;

    CrownProperties* carriedCrown = nullptr;
    CrownRefrence* crowns = nullptr;
    Coronation_Ending* coronation = nullptr;
    engine::GameObject* zone = nullptr;
};

/// The crown's parts that show, in a fixed order, each with its variant: "base", "design",
/// "cloth", "cage", "ball", "sign" as good, "bad design" and so on as bad; "ore" while it shows.
std::string Parts(const CrownProperties& crown);

}  // namespace game::testing
