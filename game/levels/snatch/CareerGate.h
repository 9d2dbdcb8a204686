// The career choice across the track: CarrerGateHandler builds two CareerGates from the scene's
// gate template, 1.2 units either side of itself, each naming one career with its icon and
// tinted backdrop; the sides swap at random. Its own trigger across the track decides once,
// by the player's world x against the track's centre line, which career she chose.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/WorldRenderers.h"
#include "game/levels/snatch/CareerData.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class CareerGate : public engine::Component {
public:
    CareerType career = CareerType::Football;
    /// The career's icon; the backdrop tinted with the career's colour; the career's name.
    engine::Ref<engine::SpriteRenderer> Icon;
    engine::Ref<engine::SpriteRenderer> Fade;
    engine::Ref<engine::TextMesh> text;
    /// The career entry it shows, copied by Setup.
    Carrer c;

    /// Shows career `ca` of the scene's CareerData.
    void Setup(CareerType ca);
    /// The player went through: her child takes this career.
    void OnHit();

    static void Reflect(engine::TypeBuilder<CareerGate>& t);
};

class CarrerGateHandler : public engine::Component {
public:
    /// World units from the handler to each gate.
    static constexpr float kGateOffset = 1.2f;

    /// The gates it built.
    engine::Ref<CareerGate> leftGate;
    engine::Ref<CareerGate> RightGate;
    /// The careers offered, before the random swap.
    CareerType leftGatePickable = CareerType::Football;
    CareerType RightGatePickable = CareerType::Astranout;
    /// Its trigger across the track; switched off once a gate is hit. Its own collider when unset.
    engine::Ref<engine::Collider> trigger;

    /// Builds and sets up both gates again (also done when it first runs); swaps them with
    /// probability one half.
    void Spawn_n_Setup();
    /// Removes both gates at once.
    void DestroyObj();
    /// Each gate takes the other's career.
    void SwitchSide();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<CarrerGateHandler>& t);
};

}  // namespace game
