/*
 * Hides key icons when the bar starts, the bar itself on request, and a track key on contact with
 * the player.
 */
#include "game/meta/KeyBar.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"

namespace game {

void KeyBar::Start() {
    for (const auto& key : keys)
        if (engine::GameObject* icon = key.get()) icon->SetActive(false);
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
    if (other.gameObject().CompareTag("Player")) gameObject().SetActive(false);
}

}  // namespace game
