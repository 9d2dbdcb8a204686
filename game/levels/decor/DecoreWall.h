// A two-sided decor wall across the track. Each side gets a panel made from the catalogue's
// DecorePickable (right at +1.1, left at -1.1 on x); the sides swap at random when the wall first
// runs, and the side the mother runs through is taken, once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/levels/decor/DecorTypes.h"
#include "game/meter/MeterTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Pickable_Decore;

/// One side of a wall, or the record a stand-alone panel makes for its own pick.
struct DecoreSides {
    DecoreTypes type = DecoreTypes::Chairs;
    /// Carried to the panel, whose set-up replaces it with its entry's value.
    float XValue = 0.0f;
    ItemType itemCondition = ItemType::Good;
    /// The panel made for this side.
    engine::Ref<Pickable_Decore> Obj;

    static void Reflect(engine::TypeBuilder<DecoreSides>& t);
};

class DecoreWall : public engine::Component {
public:
    /// World units from the wall's centre to each panel.
    static constexpr float kSideOffset = 1.1f;

    DecoreSides LeftSide;
    DecoreSides RightSide;

    /// Builds both panels and the wall's trigger (when the wall first runs).
    void Setup();
    /// Destroys the panels and the trigger, then swaps the sides with probability one half.
    void _Reset();
    void SwitchSide();
    /// Takes `side`: its effect, its panel's pick; the wall gives no second pick.
    void Collect(DecoreSides& side);

    /// The wall's own trigger across the track, made by Setup.
    engine::BoxCollider* box() const { return box_.get(); }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<DecoreWall>& t);

private:
    void BuildSide(DecoreSides& side, float x);

    engine::Ref<engine::BoxCollider> box_;
};

}  // namespace game
