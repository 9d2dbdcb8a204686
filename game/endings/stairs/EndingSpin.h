// The spin panel at the top of the stairs: a swinging arrow over three sectors that a tap stops.
// Where it stops picks the final scene: 3 the billionaire scene, 2 the dance, 5 the bed scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/endings/stairs/ArrowSwing.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class EndingSpin : public engine::Component {
public:
    /// The multiplier for an arrow at `z` degrees (0..360 about the screen axis). The sector
    /// borders 23, 53, 304 and 335 belong to the 5 sector.
    static int MultiplierAt(float z);

    /// The arrow's node; its rotation about z is read.
    engine::Ref<engine::GameObject> arrow;
    /// The arrow's swing; disabling it freezes the arrow where it is.
    engine::Ref<ArrowSwing> arrowPlayer;

    /// 2, 3 or 5 from the arrow's angle now.
    int Multiplier() const;

    static void Reflect(engine::TypeBuilder<EndingSpin>& t);
};

}  // namespace game
