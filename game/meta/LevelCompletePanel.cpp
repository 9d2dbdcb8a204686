/*
 * Subscribes to the level controller's LevelCompleted event in Start. When the event fires while
 * this component is active, the panel is filled and shown and the event's wait is raised to
 * holdSeconds. OnDestroy ends the subscription with the token kept from Start.
 */
#include "game/meta/LevelCompletePanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

void LevelCompletePanel::Start() {
    if (engine::GameObject* shown = panel.get()) shown->SetActive(false);
    GameManager::SetInstance();
    GameManager* manager = GameManager::Instance.get();
    if (!manager) return;
    manager_ = manager;
    token_ = manager->LevelCompleted.Subscribe([self = engine::Ref<LevelCompletePanel>(this)](int coins, float& wait) {
        LevelCompletePanel* me = self.get();
        if (!me || !me->isActiveAndEnabled()) return;
        me->Show(coins);
        // `wait` belongs to the event's sender, so it is raised and not overwritten: with
        // holdSeconds 1, a wait of 0.4 becomes 1 and one of 2.5 stays.
        wait = std::max(wait, me->holdSeconds);
    });
}

void LevelCompletePanel::OnDestroy() {
    if (GameManager* manager = manager_.get(); manager && token_) manager->LevelCompleted.Unsubscribe(token_);
    token_ = 0;
}

void LevelCompletePanel::Show(int coins) {
    if (engine::Text* text = amount.get()) text->text = "+" + std::to_string(coins);
    if (engine::GameObject* shown = panel.get()) shown->SetActive(true);
}

void LevelCompletePanel::Reflect(engine::TypeBuilder<LevelCompletePanel>& t) {
    t.Field("panel", &LevelCompletePanel::panel)
        .Field("amount", &LevelCompletePanel::amount)
        .Field("holdSeconds", &LevelCompletePanel::holdSeconds)
        .Method("Show", &LevelCompletePanel::Show);
}

}  // namespace game
