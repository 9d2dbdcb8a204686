// A coin on the track: the runner (any collider tagged "Player") entering its trigger banks its
// value at once, chimes, flies one coin icon to the counter and hides the pickup. It grants once.
#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class cashPick : public engine::Component {
public:
    /// Coins granted. 20 by default.
    int value = 20;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<cashPick>& t);

private:
    bool granted_ = false;
};

}  // namespace game
