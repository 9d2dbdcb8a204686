// Spawning a level: the content is loaded asynchronously and copied under the level's object.
#include "game/core/LevelProperty.h"

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Resources.h"
#include "game/core/GameManager.h"

namespace game {

void LevelProperty::Spawn() {
    if (GameManager* manager = GameManager::Instance.get()) levelType = manager->levelType;
    if (engine::GameObject* previous = obj.get()) engine::DestroyImmediate(previous);
    obj.reset();
    gameObject().SetActive(true);

    Path = Path.substr(0, Path.find('.'));
    loading_ = gameObject().world().Module<engine::Resources>().LoadAsync(Path);
    // The copy is made as the load reports done, at the start of a frame: a memory reclaim later
    // in that frame (the run starting) would drop a template that nothing holds yet.
    loading_->completed.Subscribe([self = engine::Ref<LevelProperty>(this)](engine::ResourceRequest& request) {
        if (LevelProperty* level = self.get()) level->OnLoaded(request);
    });
}

void LevelProperty::OnLoaded(engine::ResourceRequest& request) {
    // Only the latest spawn's load makes a copy: one copy per level.
    if (loading_.get() != &request) return;
    loading_.reset();
    if (engine::GameObject* content = request.asset()) {
        obj = engine::Instantiate(*content, &transform());
    } else if (GameManager* manager = GameManager::Instance.get()) {
        manager->OnLevelContentFailed(*this);
    }
}

void LevelProperty::Reflect(engine::TypeBuilder<LevelProperty>& t) {
    t.Field("Path", &LevelProperty::Path)
        .Field("StartingPosition", &LevelProperty::StartingPosition)
        .Field("levelType", &LevelProperty::levelType)
        .Field("startingMother", &LevelProperty::startingMother)
        .Field("obj", &LevelProperty::obj)
        .Field("RewardedCash", &LevelProperty::RewardedCash)
        .Field("startBrideClothIndex", &LevelProperty::startBrideClothIndex)
        .Method("Spawn", &LevelProperty::Spawn);
}

}  // namespace game
