// A level played by the bot in a world of its own.
#include "game/bot/LevelPlay.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Project.h"
#include "engine/platform/Platform.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/SceneHandler.h"

namespace game {
namespace {

// Runs one level from load to outcome without a player. The project is loaded into a local world,
// the saved level counters are pointed at the requested level, and the world is then stepped at a
// fixed 60 frames per game second. The counters are written and the bot started before the scene
// is loaded, so both are in place when it opens. The step loop ends on a fatal error, a reported
// fail, a change of scene or the time limit, and the result carries either completion or a failure
// text.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The first failure of the level reported to analytics, or "".
std::string FailureReported(engine::World& world) {
    // Progression events can be read back only from the in-memory sink. With another sink this
    // returns "", and the caller sees no fail.
    auto* sink = dynamic_cast<engine::MemoryAnalytics*>(&world.Module<engine::Platform>().analytics());
    if (!sink) return {};
    for (const engine::ProgressionEvent& e : sink->progressions())
        if (e.status == engine::ProgressionStatus::Fail && !e.levels.empty()) return e.levels.front();
    return {};
}

}  // namespace

LevelPlayResult PlayLevelWithBot(const LevelPlayRequest& request) {
    LevelPlayResult result;
    engine::World world;
    world.random().Seed(request.seed);
    std::string error;
    if (!engine::LoadProject(world, request.assets, error)) {
        result.failure = error;
        return result;
    }
    const std::string scene = world.scenes().ResolveName(request.scene);
    const int buildIndex = world.scenes().BuildIndexOf(scene);
    const bool inCycle = buildIndex >= 1 && buildIndex <= SceneHandler::kGameSceneCount;
    if (scene.empty() || buildIndex < 1 || (!inCycle && !request.anyLevelScene)) {
        result.failure = "'" + request.scene + "' is not a game scene of the cycle";
        return result;
    }
    // The level is the scene's pick when its counters point at it and the list is not used up.
    // A scene outside the cycle keeps its counters under its own build index all the same.
    GameData::SetLevelNo(buildIndex - 1);
    GameData::SetSubLevelNo(request.index);
    GameData::SetVisibleSubLevelNo(request.index);
    if (request.prepareSave) request.prepareSave();

    AutoPlayer& bot = StartAutoPlayer(world, request.bot);
    world.scenes().LoadScene(scene);
    world.Step(kFrameSeconds);
    const engine::Scene* opened = &world.scenes().activeScene();
    const int openedId = opened->id();
    if (!GameManager::Instance) {
        result.failure = "'" + request.scene + "' has no level controller";
        return result;
    }
    result.gameScene = true;
    while (world.time().time < request.seconds) {
        world.Step(kFrameSeconds);
        if (world.fatalError()) {
            result.failure = *world.fatalError();
            break;
        }
        if (const std::string failed = FailureReported(world); !failed.empty()) {
            result.failure = "failed (" + failed + ") while " + bot.doing();
            break;
        }
        const engine::Scene& now = world.scenes().activeScene();
        if (now.id() != openedId) {
            result.completed = now.name() == SceneHandler::kIdleScene;
            if (!result.completed) result.failure = "left for " + now.name() + " while " + bot.doing();
            break;
        }
    }
    if (!result.completed && result.failure.empty())
        result.failure = "not completed after " + std::to_string(static_cast<int>(request.seconds)) + " s, while " + bot.doing();
    result.seconds = world.time().time;
    return result;
}

}  // namespace game
