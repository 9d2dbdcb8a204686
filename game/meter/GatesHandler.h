// A choice pair across the track: two doors built from the scene's template at -1.2 and +1.2 on
// x, filled from the ordinary or (isForDecor) the decor table. Ordinary pairs swap sides at random
// so that the good door is not always on the same side; decor pairs never do. The pair's own
// trigger across the track decides once which door the mother took, by her world x.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/meter/GatesData.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Gate;

class GatesHandler : public engine::Component {
public:
    /// World units from the pair's centre to each door.
    static constexpr float kDoorOffset = 1.2f;

    /// The doors it built.
    engine::Ref<Gate> leftGate;
    engine::Ref<Gate> RightGate;
    /// Fill from the decor table, and never swap.
    bool isForDecor = false;
    GatePickable leftGatePickable = GatePickable::Party;
    GatePickable RightGatePickable = GatePickable::Work;
    RoomDecorPickable leftGateDecor = RoomDecorPickable::Bed;
    RoomDecorPickable RightGateDecor = RoomDecorPickable::Toilet;
    /// The pair's trigger across the track; switched off once a door is taken.
    engine::Ref<engine::Collider> trigger;

    /// Builds and fills both doors again (also done when the pair first runs).
    void Spawn_n_Setup();
    /// Exchanges the two doors' contents (ordinary pairs only).
    void SwitchSide();
    /// Destroys both doors at once.
    void DestroyObj();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<GatesHandler>& t);

private:
    Gate* Build(const Gate& original, float x);
    void FillOrdinary(const GatesData& table);
    void FillDecor(const GatesData& table);
};

}  // namespace game
