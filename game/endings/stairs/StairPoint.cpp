// Reporting a stair point to the ending of the level kind.
#include "game/endings/stairs/StairPoint.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/endings/stairs/StairsEnding.h"

namespace game {

// Filters what enters the trigger by the tag that fits the level kind, switches the trigger off,
// then tells the prince ending or the stairs ending.
void StairPoint::OnTriggerEnter(engine::Collider& other) {
    GameManager::SetInstance();
    GameManager* manager = GameManager::Instance.get();
    if (!manager) return;
    const bool bride = manager->levelType == LevelType::BrideMakeOver || manager->levelType == LevelType::WeddingMakeOver;
    if (!other.gameObject().CompareTag(bride ? "Princess" : "Evolution")) return;
    // Switched off before the report, and only after the tag test, so that other colliders passing
    // through do not use the point up.
    if (engine::BoxCollider* own = boxCollider.get()) own->SetEnabled(false);
    if (bride) {
        if (PrinceEndingBase* prince = manager->princeEnding.get()) prince->OnUpdate();
    } else if (auto* stairs = dynamic_cast<StairsEnding*>(manager->stairsEnding.get())) {
        stairs->UpdateEvolution();
    }
}

void StairPoint::Reflect(engine::TypeBuilder<StairPoint>& t) { t.Field("boxCollider", &StairPoint::boxCollider); }

}  // namespace game
