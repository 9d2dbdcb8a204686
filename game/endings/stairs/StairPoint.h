// An evolution point on the climb path. The climbing child (tagged "Evolution") passing it takes
// the next life stage; in bride levels the walking bride (tagged "Princess") passing it moves the
// prince ending on. Each point reports once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class StairPoint : public engine::Component {
public:
    /// The point's trigger; switched off by the first report.
    engine::Ref<engine::BoxCollider> boxCollider;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<StairPoint>& t);
};

}  // namespace game
