// An obstacle on the track. A stumble hurdle trips the mother and moves the meter; a kill hurdle
// ends a snatch run (the baby falls, the crowd stops, the level fails) and is harmless elsewhere.
// Hurdles carry the "Hurdle" tag, which also fells the chasers that run into them.
#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

enum class HurdleType {
    Stumble = 0,
    Kill = 1,
};

class Hurdle : public engine::Component {
public:
    HurdleType type = HurdleType::Stumble;
    /// The meter's change when a stumble hurdle trips her (usually negative).
    float Value = 0.0f;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Hurdle>& t);
};

}  // namespace game
