// The ending of a bride scene that has no prince set: at the finish line the bride stops, hearts
// rise over her and the level completes. A scene with the walk to the prince puts that ending in
// the level controller's princeEnding instead.
#pragma once

#include "game/core/LevelParts.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class PlainBrideEnding : public PrinceEndingBase {
public:
    /// Seconds from the finish line to leaving the scene; the coins are paid at once. 3 by default.
    float delayTime = 3.0f;

    void OnStartMove() override;

    static void Reflect(engine::TypeBuilder<PlainBrideEnding>& t);
};

}  // namespace game
