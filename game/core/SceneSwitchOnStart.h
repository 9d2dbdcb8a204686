// Opens the idle scene or the game scene of the cycle a while after its scene starts. The first
// scene uses it to open the game scene for the stored LevelNo.
#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class SceneSwitchOnStart : public engine::Component {
public:
    /// true: the idle scene; false (the default): the game scene for LevelNo.
    bool OpenIdle = false;
    /// Seconds to wait after the scene starts. 0 by default.
    float delay = 0.0f;

    void Start() override;

    static void Reflect(engine::TypeBuilder<SceneSwitchOnStart>& t);
};

}  // namespace game
