// Registration of every game module.
#include "game/GameTypes.h"

#include "game/core/CoreTypes.h"

namespace game {

void RegisterGameTypes() { RegisterCoreTypes(); }

}  // namespace game
