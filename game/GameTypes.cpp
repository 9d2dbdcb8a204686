// Registration of every game module.
#include "game/GameTypes.h"

#include "game/core/CoreTypes.h"
#include "game/meta/MetaTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterMetaTypes();
}

}  // namespace game
