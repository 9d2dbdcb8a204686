// A thing on the track with a trigger that the mother runs through: a baby item whose goodness
// and value come from the scene's PickableData, or (onlyCollide) one that acts by its own
// itemType. A table pickable is gone at the touch; an onlyCollide one stays for 3 s after it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/meter/PickableData.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Pickable : public engine::Component {
public:
    /// Seconds an onlyCollide pickable stays after the touch.
    static constexpr float kStaySeconds = 3.0f;

    /// Ignore the table and act by itemType: +1 (with a chime) when good, -1 when bad.
    bool onlyCollide = false;
    ItemType itemType = ItemType::Good;
    /// Its key in the table's toyData.
    PickableItems item = PickableItems::Carrot;
    /// The prop it stands for (the spawners' table only).
    Prop prop = Prop::DanceProp;
    /// The good-looking and the bad-looking variant.
    engine::Ref<engine::GameObject> GoodVisual;
    engine::Ref<engine::GameObject> BadVisual;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Pickable>& t);
};

}  // namespace game
