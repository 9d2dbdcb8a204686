// A slow turn and bob for items floating over the track, so that they read as things to pick
// from far away. Put it on the item's model, not on the object with the trigger.
#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class ItemSpin : public engine::Component {
public:
    /// Degrees per second about the world up axis. 90 by default.
    float degreesPerSecond = 90.0f;
    /// World units up and down around the starting height. 0.1 by default.
    float bobHeight = 0.1f;
    /// Seconds of one bob. 1.6 by default.
    float bobSeconds = 1.6f;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<ItemSpin>& t);

private:
    float baseY_ = 0.0f;
    float clock_ = 0.0f;
};

}  // namespace game
