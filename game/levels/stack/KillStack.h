// The zone across the track past a crown level's finish line: each crown of the line that
// enters it is taken, silently, and when the line is empty the coronation starts and the zone
// goes away.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class KillStack : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<KillStack>& t);
};

}  // namespace game
