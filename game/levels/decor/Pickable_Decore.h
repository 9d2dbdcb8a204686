// One decor choice panel: a label, an icon or a small model, a coloured door and a good or bad
// arrow, filled from an entry of the decor catalogue. Walls put one on each side; a panel placed
// alone on the track has its own trigger, and the special one is granted for a rewarded ad.
// After the pick the meter moves, the panel empties, and 0.3 s later the mother's walk follows
// the meter: upright ("val" 0.2) at half full or more, else slouching ("val" 0.4).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/render/WorldRenderers.h"
#include "game/levels/decor/DecoreReference.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Pickable_Decore : public engine::Component {
public:
    /// Seconds from a pick to the walk check (the meter's own move takes as long), and of the
    /// walk's change.
    static constexpr float kCheckDelay = 0.3f;
    static constexpr float kWalkBlend = 1.0f;
    /// The rewarded ad's placement for the special panel.
    static constexpr const char* kSpecialPlacement = "Gameplay_SpecialDecor";

    /// Placed alone on the track with its own trigger; walls clear it for their sides. True by
    /// default.
    bool StandAlone = true;
    DecoreTypes type = DecoreTypes::Chairs;
    /// The meter's change; set from the chosen entry.
    float XValue = 0.0f;
    /// Good or bad request: picks the entry and the arrow.
    ItemType condition = ItemType::Good;
    /// Hide the icon when a stand-alone panel is hit. True by default.
    bool canDestroy = true;
    /// The door, tinted with the entry's DoorColor.
    engine::Ref<engine::SpriteRenderer> Img;
    /// The good or bad arrow.
    engine::Ref<engine::SpriteRenderer> Arrow;
    /// The name.
    engine::Ref<engine::TextMesh> txt;
    /// The icon holder (a sprite renderer and an ItemSpin); after set-up it may be the model copy.
    engine::Ref<engine::GameObject> Icon;
    /// The chosen entry.
    DecoreReference::ObjData data;

    /// Chooses the entry and shows it.
    void Setup();
    /// A stand-alone panel's pick.
    void StandAlonePick();
    /// After any pick: the cue, the meter, the walk check; the panel empties.
    void onPicked();

    /// The stand-alone panel's own trigger, made when it first runs.
    engine::BoxCollider* box() const { return box_.get(); }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Pickable_Decore>& t);

private:
    engine::Routine FillBar();
    void Hide(engine::Component* part);

    engine::Ref<engine::BoxCollider> box_;
};

}  // namespace game
