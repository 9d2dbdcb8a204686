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
    // A spawn while an earlier load is still under way replaces it: one copy per spawn.
    if (loading_) StopRoutine(loading_);
    loading_ = StartRoutine(LoadContent());
}

engine::Routine LevelProperty::LoadContent() {
    Path = Path.substr(0, Path.find('.'));
    auto request = gameObject().world().Module<engine::Resources>().LoadAsync(Path);
    // A named awaitable: GCC 12 destroys a temporary one twice when its lambda owns a resource.
    engine::WaitUntil loaded{[request] { return request->isDone(); }};
    co_await loaded;
    loading_ = 0;
    if (engine::GameObject* content = request->asset()) obj = engine::Instantiate(*content, &transform());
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
