// A coin on the track: the runner (any collider tagged "Player") entering its trigger banks its
// value at once, chimes, flies one coin icon to the counter and hides the pickup. It grants once.
// The coin magnet (MagnetUpgrade) may draw it to her first: it then flies to her and is picked
// when it reaches her.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
template <class C>
class TypeBuilder;
class GameObject;
}  // namespace engine

namespace game {

class cashPick : public engine::Component {
public:
    /// Coins granted. 20 by default.
    int value = 20;

    void OnTriggerEnter(engine::Collider& other) override;

    /// Flies the coin to `runner` (following her) and picks it there; its trigger is off on the
    /// way. Nothing when it was picked or drawn already.
    void Attract(engine::GameObject& runner);
    /// Picked, or on its way to her.
    bool taken() const { return granted_ || attracted_; }

    static void Reflect(engine::TypeBuilder<cashPick>& t);

private:
    void Collect();
    engine::Routine FlyTo(engine::Ref<engine::GameObject> runner);

    bool granted_ = false;
    bool attracted_ = false;
};

}  // namespace game
