// Registration of the idle market's component types.
#include "game/idle/IdleTypes.h"

#include "engine/data/Reflection.h"
#include "game/idle/CameraOffset.h"
#include "game/idle/CashOnReward.h"
#include "game/idle/Gates.h"
#include "game/idle/HightAdjust.h"
#include "game/idle/IdleManager.h"
#include "game/idle/IdleMoneyBucks.h"
#include "game/idle/ItemToUpgrade.h"
#include "game/idle/Joystick.h"
#include "game/idle/MarketLook.h"
#include "game/idle/RewardBtn.h"
#include "game/idle/Stall.h"
#include "game/idle/ThirdPersonMovement.h"
#include "game/idle/UnlockStall.h"

namespace game {

// UnlockStall's Reflect pulls this field in through Inherit<Stall>, so a field added here reaches
// it without a second entry.
void Stall::Reflect(engine::TypeBuilder<Stall>& t) { t.Field("Parent", &Stall::Parent); }

// The registrations sit in the initialiser of a function-local static. It runs on the first call
// only, and a second thread calling meanwhile waits until it has finished.
void RegisterIdleTypes() {
    static const bool done = [] {
        // Bases first: the stalls and pads inherit their fields.
        engine::RegisterComponent<Stall>("Stall");
        engine::RegisterComponent<UnlockStall>("UnlockStall");
        engine::RegisterComponent<RewardBtn>("RewardBtn");
        engine::RegisterComponent<CashOnReward>("CashOnReward");
        // Its base RewardOnVideo is not registered here: it has no fields, and ItemToUpgrade's
        // Reflect inherits nothing, so no order has to be kept between the two.
        engine::RegisterComponent<ItemToUpgrade>("ItemToUpgrade");
        engine::RegisterComponent<IdleMoneyBucks>("IdleMoneyBucks");
        engine::RegisterComponent<IdleManager>("IdleManager");
        engine::RegisterComponent<FinishGate>("FinishGate");
        engine::RegisterComponent<SideRunGate>("SideRunGate");
        engine::RegisterComponent<AutoGate>("AutoGate");
        engine::RegisterComponent<StuckHandler>("StuckHandler");
        engine::RegisterComponent<ThirdPersonMovement>("ThirdPersonMovement");
        engine::RegisterComponent<CameraOffset>("CameraOffset");
        engine::RegisterComponent<HightAdjust>("HightAdjust");
        engine::RegisterComponent<Joystick>("Joystick");
        // The types from here to the end come from MarketLook.h. A new component in that header
        // needs its own line here.
        engine::RegisterComponent<WorldLabel>("WorldLabel");
        engine::RegisterComponent<WalkPose>("WalkPose");
        engine::RegisterComponent<DoorPose>("DoorPose");
        engine::RegisterComponent<HideAfter>("HideAfter");
        engine::RegisterComponent<IdleAtmosphere>("IdleAtmosphere");
        // The value carries no result; it only gives the static something to be initialised with.
        return true;
    }();
    (void)done;
}

}  // namespace game
