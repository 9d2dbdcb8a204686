#include "game/meta/CashPick.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/services/SoundManager.h"

namespace game {

void cashPick::OnTriggerEnter(engine::Collider& other) {
    // Two parts of the player (her body and a stack item) may enter in the same physics step.
    if (granted_ || !other.gameObject().CompareTag("Player")) return;
    granted_ = true;
    GameData::SetCoins(SaturatingAdd(GameData::Coins(), value));
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::Pick1, 0.5f);
    GameManager::SetInstance();
    if (GameManager::Instance && GameManager::Instance->coinGenerator)
        GameManager::Instance->coinGenerator->Generate(nullptr, 1);
    gameObject().SetActive(false);
}

void cashPick::Reflect(engine::TypeBuilder<cashPick>& t) { t.Field("value", &cashPick::value); }

}  // namespace game
