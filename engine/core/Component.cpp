// Component state changes that the world turns into hook calls.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Passes a component's requests on to its owner's world, which runs the hooks and keeps the
// routines; apart from transform(), which needs an owner, the methods do nothing or report failure
// while none is set.
Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a component that is not awake or sits on an inactive object
    // changes state without a hook call here.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || destroying_) return;
    World& world = owner_->world();
    if (enabled)
        world.EnableComponent(*this);
    else
        world.DisableComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) {
        Log::Warning(Concat("a routine cannot start on inactive object '", owner_ ? owner_->transform().path() : "?",
                            "'"));
        return 0;
    }
    // Passing this as owner lets StopAllRoutines find the routine later.
    return owner_->world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
    if (owner_) owner_->world().routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (owner_) owner_->world().routines().StopOwnedBy(*this);
}

}  // namespace engine
