// One door of a choice pair, made from the scene's door template and filled from a gate table
// row: a label, a flat or 3D icon, a good or bad tint with its arrow and particles. Taking it
// moves the alignment bar by its value and fires its event.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"
#include "engine/render/WorldRenderers.h"
#include "game/meter/MeterTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

struct GateMainData;

class Gate : public engine::Component {
public:
    ItemType type = ItemType::Good;
    /// The bar's change when the door is taken.
    float value = 0.0f;
    /// The label; the flat icon; the arrow; the part tinted good or bad.
    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::SpriteRenderer> _img;
    engine::Ref<engine::SpriteRenderer> Icon;
    engine::Ref<engine::SpriteRenderer> gradient;
    /// Shown on good and on bad doors, on devices with more than 2 GB of memory.
    engine::Ref<engine::GameObject> GoodParticle;
    engine::Ref<engine::GameObject> BadParticle;
    /// The 3D icon made for this door, if any.
    engine::Ref<engine::GameObject> Tempenvironment;
    engine::SceneEvent ontrigger;

    /// Copies a row's label, value, goodness and event; the icon is the pair's business.
    void Fill(const GateMainData& row);
    /// Colours the door for its type.
    void Setup();
    void SwitchToGood();
    void SwitchToBad();
    /// The player went through: the bar moves by value, the event fires, the door goes.
    void OnPlayerHit();

    static void Reflect(engine::TypeBuilder<Gate>& t);

private:
    void Tint(const glm::vec4& color, const std::string& arrow, bool good);
};

}  // namespace game
