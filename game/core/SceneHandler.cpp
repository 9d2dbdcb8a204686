// Scene switching through the fader.
#include "game/core/SceneHandler.h"

#include <functional>

#include "engine/core/World.h"
#include "game/core/GameData.h"
#include "game/core/SceneFader.h"

namespace game {
namespace {

// Fades out first when there is a fader; without one the load starts at once.
void AfterFade(std::function<void()> load) {
    if (SceneFader* fader = SceneFader::Instance.get())
        fader->FadeBeforeAction(std::move(load));
    else
        load();
}

}  // namespace

void SceneHandler::SwitchScene(bool OpenIdle) {
    if (OpenIdle) {
        AfterFade([] { engine::World::Current().scenes().LoadSceneAsync(kIdleScene); });
        return;
    }
    if (GameData::LevelNo() > kGameSceneCount - 1) GameData::SetLevelNo(0);
    // LevelNo is read again once the fade is over.
    AfterFade([] { engine::World::Current().scenes().LoadSceneAsync(GameData::LevelNo() + 1); });
}

void SceneHandler::ReloadScene() {
    AfterFade([] {
        // By name: developer scenes have no build index.
        engine::SceneManager& scenes = engine::World::Current().scenes();
        scenes.LoadSceneAsync(scenes.activeScene().name());
    });
}

}  // namespace game
