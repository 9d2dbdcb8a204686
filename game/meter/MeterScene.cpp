// Look-ups through the level controller.
#include "game/meter/MeterScene.h"

#include "game/ads/AdsManager.h"
#include "game/meter/BarHandler.h"
#include "game/meter/CoustumeController.h"
#include "game/runner/PlayerMovement.h"
#include "game/services/Vibration.h"

namespace game::meter {

// The controller copies its kind into the level it spawns, so the two agree; reading the
// controller's spares CurrentLevel's write to the save store on every change of the bar.
bool InBabyRaise() {
    const GameManager* manager = Manager();
    // No controller counts as not BabyRaise.
    return manager && manager->levelType == LevelType::BabyRaise;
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

bool DeviceShowsDecoration() { return !runner::LowMemoryDevice(); }

void PickSound(ItemType goodness) {
    if (goodness == ItemType::Bad)
        PlaySound(SoundType::Curse3, 1.0f);
    else
        PlaySound(SoundType::Pick2, 1.0f);
}

void AnswerPick(ItemType goodness, float change) {
    if (InBabyRaise() && change >= 0.0f) return;
    PickSound(goodness);
}

void PlayBabyCry(float volume) {
    if (SoundManager* manager = SoundManager::Instance.get()) manager->PlayBabyCry(SoundType::BabyCrying, volume);
}

void StopBabyCry() {
    if (SoundManager* manager = SoundManager::Instance.get()) manager->StopBabyCry();
}

}  // namespace game::meter
