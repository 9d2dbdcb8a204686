// The crowd's list and its emojis.
#include "game/levels/snatch/CrowdManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "game/levels/snatch/Civillian.h"

namespace game {

// Civilians destroyed with their level leave the list as null handles.
void CrowdManager::DropGone() {
    std::erase_if(civillians, [](const engine::Ref<Civillian>& c) { return !c; });
}

void CrowdManager::Remove_Add_Last(Civillian* civil) {
    if (!civil) return;
    // Listed once only: a chaser touched again would otherwise be stopped once and chase on.
    RemoveItem(civil);
    DropGone();
    if (!civillians.empty() && static_cast<int>(civillians.size()) - 1 >= totalCount) {
        Civillian* last = civillians.back().get();
        last->OnStop();
        RemoveItem(last);
    }
    civillians.emplace_back(civil);
    civillians.back()->canFollow = true;
}

void CrowdManager::RemoveItem(Civillian* civil) {
    const auto at = std::find_if(civillians.begin(), civillians.end(),
                                 [civil](const engine::Ref<Civillian>& c) { return c.get() == civil; });
    if (at != civillians.end()) civillians.erase(at);
}

bool CrowdManager::isLimitExceed() const { return static_cast<int>(civillians.size()) > totalCount; }

void CrowdManager::RemoveAll() { civillians.clear(); }

// Emojis are only ever shown here; an emoji object hides itself after its show.
void CrowdManager::LateUpdate() {
    timeToSpawnRandomParticle += engine::Time::deltaTime();
    if (timeToSpawnRandomParticle < kEmojiSeconds) return;
    DropGone();
    if (!civillians.empty()) {
        a = engine::Random::Range(0, static_cast<int>(civillians.size()));
        if (engine::GameObject* emoji = civillians[a]->emoji.get()) emoji->SetActive(true);
    }
    timeToSpawnRandomParticle = 0.0f;
}

void CrowdManager::Reflect(engine::TypeBuilder<CrowdManager>& t) {
    t.Field("totalCount", &CrowdManager::totalCount)
        .Field("civillians", &CrowdManager::civillians)
        .Field("timeToSpawnRandomParticle", &CrowdManager::timeToSpawnRandomParticle)
        .Field("a", &CrowdManager::a)
        .Method("RemoveAll", &CrowdManager::RemoveAll);
}

}  // namespace game
