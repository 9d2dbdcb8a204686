// Look-ups through the level controller.
#include "game/meter/MeterScene.h"

#include <cmath>

#include "engine/platform/Platform.h"
#include "game/meter/BarHandler.h"
#include "game/meter/CoustumeController.h"
#include "game/runner/PlayerMovement.h"

namespace game::meter {

GameManager* Manager() {
    GameManager::SetInstance();
    return GameManager::Instance.get();
}

bool InBabyRaise() {
    const GameManager* manager = Manager();
    if (!manager) return false;
    const LevelProperty* level = manager->CurrentLevel();
    return (level ? level->levelType : manager->levelType) == LevelType::BabyRaise;
}

PlayerMovement* Runner() {
    const GameManager* manager = Manager();
    return manager ? dynamic_cast<PlayerMovement*>(manager->Player.get()) : nullptr;
}

BarHandler* Bar() {
    const GameManager* manager = Manager();
    return manager ? dynamic_cast<BarHandler*>(manager->playerBar.get()) : nullptr;
}

CoustumeController* Costumes() {
    const GameManager* manager = Manager();
    const PlayerMovementBase* player = manager ? manager->Player.get() : nullptr;
    return player ? dynamic_cast<CoustumeController*>(player->motherCoustume.get()) : nullptr;
}

void MoveBar(float val) {
    const GameManager* manager = Manager();
    if (BarHandlerBase* bar = manager ? manager->playerBar.get() : nullptr) bar->Updatebar(val);
}

bool DeviceShowsDecoration() {
    const int mb = engine::Platform::Get().systemInfo().SystemMemoryMb();
    const float gb = std::ceil(static_cast<float>(mb) / 102.4f) / 10.0f;
    return gb > 2.0f;
}

}  // namespace game::meter
