// Registration of every game module.
#include "game/GameTypes.h"

#include "game/ads/AdsManager.h"
#include "game/core/CoreTypes.h"
#include "game/endings/stairs/StairsTypes.h"
#include "game/idle/IdleTypes.h"
#include "game/levels/decor/DecorTypes.h"
#include "game/levels/makeover/MakeoverTypes.h"
#include "game/levels/snatch/SnatchTypes.h"
#include "game/levels/stack/StackTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/meter/MeterTypes.h"
#include "game/runner/RunnerTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/services/ServiceTypes.h"

namespace game {

// Hands over to each module's own registration function in one fixed sequence, so a new module's
// types become known through this call only once its function is added here. RegisterAdsTypes
// keeps its own run-once guard, so a repeated call registers nothing twice there.
void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterServiceTypes();
    RegisterAdsTypes();
    RegisterRunnerTypes();
    RegisterMetaTypes();
    RegisterMeterTypes();
    RegisterIdleTypes();
    RegisterMakeoverTypes();
    RegisterDecorTypes();
    RegisterSnatchTypes();
    RegisterStairsTypes();
    RegisterScreenTypes();
    RegisterStackTypes();
}

}  // namespace game
