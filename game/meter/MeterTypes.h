// The icons over choices and the registration of the meter's component types. The goodness of
// things (ItemType) and the mother's grades (ClothCatergory) are shared types in game/core.
#pragma once

#include "game/core/ItemType.h"

namespace game {

/// Which icon a holder floating over a choice shows.
enum class IconType {
    Positive = 0,
    negative = 1,
};

/// The alignment bar, icons, costumes, the mother's reactions, pickables, spawners and gates, and
/// the level controller's pickableData and gatesData fields. Registers the runner's types first
/// (the costume controller inherits their base's fields); idempotent. The engine's render types
/// must be registered for the templates, which are made of meshes, sprites and particles.
void RegisterMeterTypes();

}  // namespace game
