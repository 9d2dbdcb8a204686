// Look-ups through the level controller.
#include "game/meter/MeterScene.h"

#include "game/ads/AdsManager.h"
#include "game/meter/BarHandler.h"
#include "game/meter/CoustumeController.h"
#include "game/runner/PlayerMovement.h"
#include "game/services/Vibration.h"

namespace game::meter {

GameManager* Manager() {
    GameManager::SetInstance();
    return GameManager::Instance.get();
}

// The controller copies its kind into the level it spawns, so the two agree; reading the
// controller's spares CurrentLevel's write to the save store on every change of the bar.
bool InBabyRaise() {
    const GameManager* manager = Manager();
    return manager && manager->levelType == LevelType::BabyRaise;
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

bool DeviceShowsDecoration() { return !AdsManager::IsLowMemoryDevice(); }

void PlaySound(SoundType sound, float volume) {
    if (SoundManager* manager = SoundManager::Instance.get()) manager->PlayOnShot(sound, volume);
}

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

void Burst(ParticleType effect, const glm::vec3& position) {
    if (ParticleManager* manager = ParticleManager::Instance.get()) manager->spawnParticles(effect, position);
}

void Vibrate(int milliseconds) { Vibration::Vibrate(milliseconds); }

}  // namespace game::meter
