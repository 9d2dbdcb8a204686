// A pickable's look and its touch.
#include "game/meter/Pickable.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

PickableData* Table() {
    const GameManager* manager = meter::Manager();
    return manager ? manager->pickableData.get() : nullptr;
}

}  // namespace

// Both variants are hidden first because SetupPickable only ever switches one on. Without a table
// or a matching row neither shows. An onlyCollide pickable keeps its visuals as the scene set
// them.
void Pickable::Start() {
    if (onlyCollide) return;
    SetShown(GoodVisual, false);
    SetShown(BadVisual, false);
    if (const PickableData* table = Table()) table->SetupPickable(*this);
}

void Pickable::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // The two modes are exclusive: this one takes a fixed step of 1 from its own itemType, the
    // other leaves the hiding, the bar and the sound to the table.
    if (onlyCollide) {
        if (itemType == ItemType::Bad) {
            meter::MoveBar(-1.0f);
            meter::PickSound(ItemType::Bad);
        } else {
            meter::MoveBar(1.0f);
            meter::PlaySound(SoundType::Pick4, 1.0f);
        }
        // The delayed callback holds a Ref to the object instead of this component's raw pointer,
        // so it does not depend on the component when the time is up.
        StartRoutine(engine::Delay([self = engine::Ref<engine::GameObject>(gameObject())] { SetShown(self, false); },
                                   kStaySeconds));
    } else if (const PickableData* table = Table()) {
        table->OnPickableCollide(*this);
    }
    // Runs for either mode, even when the table has no row for the item.
    meter::Vibrate(50);
}

void Pickable::Reflect(engine::TypeBuilder<Pickable>& t) {
    t.Field("onlyCollide", &Pickable::onlyCollide)
        .Field("itemType", &Pickable::itemType)
        .Field("item", &Pickable::item)
        .Field("prop", &Pickable::prop)
        .Field("GoodVisual", &Pickable::GoodVisual)
        .Field("BadVisual", &Pickable::BadVisual);
}

}  // namespace game
