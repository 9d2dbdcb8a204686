// What the bride and the baby tests share: running the mother along the lane, placing a spawner
// on it, and what a pick was heard and seen as.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "game/runner/PlayerMovement.h"
#include "tests/support/GameCues.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

using Strings = std::vector<std::string>;

/// Starts the run if it has not started, and runs until she is past `z` or stops.
void RunPast(engine::testing::TestWorld& tw, PlayerMovement& mother, float z);
/// Puts her at `z` on the lane's centre line.
void PlaceAt(PlayerMovement& mother, float z);

/// A spawner of type `Spawner` named `name` on the lane at `z`, its group and index set, after
/// its first frame (when it has placed its item).
template <class Spawner, class Group>
Spawner* PlaceSpawner(engine::testing::TestWorld& tw, const std::string& name, Group group, int index, float z) {
    tw.world().BeginConstruction();
    engine::GameObject* o = tw.Create(name);
    o->transform().SetPosition({0.0f, 0.25f, z});
    auto* spawner = o->template AddComponent<Spawner>();
    spawner->type = group;
    spawner->Index = index;
    tw.world().EndConstruction();
    tw.Step();
    return spawner;
}

/// Where the Poof effect was shown last; far away when the scene has none.
glm::vec3 LastPoofAt();

}  // namespace game::testing
