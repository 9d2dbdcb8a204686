// A side zone: while the player is inside it she is kept to one side of the track. A plain zone
// picks the side she entered on; a custom one applies its own limits. The zone may be made of
// several overlapping triggers: the full width returns only once she has left all of them.
#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

enum class PathSide_Enum {
    Mid = 0,
    Left = 1,
    Right = 2,
};

class ChangeRampWidth : public engine::Component {
public:
    /// The side the zone keeps her to; a plain zone sets it on entry.
    PathSide_Enum RampSide = PathSide_Enum::Mid;
    /// Use customMin … customMax (Left or Right) or the stored limits (Mid) instead of the side
    /// she entered on.
    bool custom = false;
    /// Local x limits of a custom Left or Right zone.
    float customMin = 0.0f;
    float customMax = 0.0f;

    /// The limits it applies: her local x stays within minValue … MaxValue. ±1.8 by default.
    float minValue = -1.8f;
    float MaxValue = 1.8f;
    /// How many of the zone's triggers she is inside.
    int Count = 0;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<ChangeRampWidth>& t);
};

}  // namespace game
