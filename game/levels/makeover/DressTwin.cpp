// A piece's other half follows it.
#include "game/levels/makeover/DressTwin.h"

#include "engine/data/Reflection.h"

namespace game {

// Copies its own enabling and disabling onto the twin object, so both halves appear and vanish
// together; a twin that resolves to null is skipped.
void DressTwin::OnEnable() {
    if (engine::GameObject* other = twin.get()) other->SetActive(true);
}

void DressTwin::OnDisable() {
    if (engine::GameObject* other = twin.get()) other->SetActive(false);
}

void DressTwin::Reflect(engine::TypeBuilder<DressTwin>& t) { t.Field("twin", &DressTwin::twin); }

}  // namespace game
