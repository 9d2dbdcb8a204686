#include "game/meta/KeyBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/core/GameData.h"
#include "game/services/SoundManager.h"

namespace game {

void KeyBar::Start() {
    for (const auto& key : keys)
        if (engine::GameObject* icon = key.get()) icon->SetActive(false);
    shown_ = 0;
    Show(GameData::Keys());
}

// The store is read every frame (it is an in-memory mirror): keys come from the track, the
// chest room and its rewarded claim alike, and the bar follows whichever moved them.
void KeyBar::Update() {
    const int held = GameData::Keys();
    if (held != shown_) Show(held);
}

void KeyBar::Show(int held) {
    const int count = static_cast<int>(keys.size());
    shown_ = std::clamp(held, 0, count);
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* icon = keys[static_cast<std::size_t>(i)].get()) {
            const bool shown = i < shown_;
            if (icon->activeSelf() != shown) icon->SetActive(shown);
        }
}

void KeyBar::HideWithDelay(float delay) {
    if (delay <= 0.0f) {
        gameObject().SetActive(false);
        return;
    }
    // Calls do not cancel one another: with 3 s and then 1 s asked together, the bar hides after 1
    // s.
    if (isActiveAndEnabled()) StartRoutine(HideLater(delay));
}

engine::Routine KeyBar::HideLater(float delay) {
    co_await engine::Wait(delay);
    gameObject().SetActive(false);
}

void KeyBar::Reflect(engine::TypeBuilder<KeyBar>& t) {
    t.Field("keys", &KeyBar::keys).Method("HideWithDelay", &KeyBar::HideWithDelay);
}

void Key::OnTriggerEnter(engine::Collider& other) {
    // Her body and a stack item may enter in the same physics step.
    if (taken_ || !other.gameObject().CompareTag("Player")) return;
    taken_ = true;
    GameData::SetKeys(GameData::Keys() + 1);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::Pick3, 1.0f);
    gameObject().SetActive(false);
}

}  // namespace game
