// The level controller of a game scene, and the scene's directory: other components reach the
// player, the meter, the cameras, the screens and the level-kind parts through Instance.
//
// A scene opens in the menu with the chosen level spawned; the first press on the steering area
// starts the run; a fail shows the fail screen (revive for a rewarded ad, or restart); the finish
// line hands over to the level kind's ending, which ends in LvlComplete or LvlFailOnEnd.
//
//   Instance, SetInstance           the registered controller of the open scene
//   CurrentLevel                    the chosen entry of Levels (clamps SubLevelNo)
//   startGame / LvlFail / Revive / Restart / LvlFailOnEnd / RestartOnFail / LvlComplete
//   OnFinishLine                    the hand-over of levelType's ending (see LevelKinds)
//   DrunkEffect, SpawnWind/Rain, HandleScreenShot, Delay
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "game/core/LevelParts.h"
#include "game/core/LevelProperty.h"
#include "game/core/LevelType.h"

namespace engine {
template <class C>
class TypeBuilder;
class DistortionEffect;
}

namespace game {

/// Development builds honour a level controller's CanTest/LevelID override.
#ifdef GAME_DEVELOPMENT_BUILD
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

// Level-kind parts that only other modules use, reached through the fields below. The controller
// never calls them; a field joins GameManager::Reflect (with its header) once its module exists.
class PickableData;
class GatesData;
class BabyMakeOverData;
class CrowdManager;
class SnatchData;
class CareerData;
class DecoreReference;
class RoomDecorManager;
class KissEnding;
class Coronation_Ending;
class EndingSpin;

class GameManager : public engine::Component {
public:
    /// The controller of the open scene; null between scenes.
    static engine::WorldLocal<engine::Ref<GameManager>> Instance;
    /// Registers the open scene's controller if none is registered yet. Components that may run
    /// before the controller's own set-up call it before using Instance.
    static void SetInstance();

    // --- the scene's levels ---
    /// Kind of every level of this scene; copied into the level when it is spawned.
    LevelType levelType = LevelType::BrideMakeOver;
    /// The scene's levels in play order; at least one.
    std::vector<engine::Ref<LevelProperty>> Levels;
    /// Coins of the current level, paid at completion. Set from the level at every reset.
    int TempTotalCash = 0;
    /// Development builds: with CanTest on, level number LevelID (from 1) is played.
    bool CanTest = false;
    int LevelID = 1;

    // --- the run ---
    engine::Ref<PlayerMovementBase> Player;
    engine::Ref<BarHandlerBase> playerBar;
    engine::Ref<CamFollowBase> movingCamera;
    engine::Ref<engine::GameObject> MainCamera;
    engine::Ref<engine::GameObject> MenuCam;
    engine::Ref<engine::GameObject> endingCam;
    engine::Ref<engine::GameObject> SSCamera;
    /// The full-screen wobble on the main camera that the drunk sequence plays; may be absent.
    engine::Ref<engine::DistortionEffect> distortionEffect;

    // --- screens, shown and hidden as wholes ---
    engine::Ref<engine::GameObject> Tutorial;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::GameObject> GamePlayScreen;
    engine::Ref<engine::GameObject> LvlFailscreen;
    engine::Ref<engine::GameObject> LvlFailscreenOnEnd;
    engine::Ref<engine::GameObject> EndingScreen;
    engine::Ref<engine::GameObject> ActionPanel;
    engine::Ref<engine::GameObject> ScreenShotPanel;
    engine::Ref<EndingSpin> endingSpinPanel;

    // --- track landmarks and decoration ---
    engine::Ref<engine::GameObject> FinishLine;
    engine::Ref<engine::GameObject> parentOfDad;
    /// Decoration hidden on low-memory devices; either may be absent.
    engine::Ref<engine::GameObject> Clouds;
    engine::Ref<engine::GameObject> Water;

    // --- level-kind parts ---
    engine::Ref<PickableData> pickableData;
    engine::Ref<GatesData> gatesData;
    engine::Ref<BrideMakeOverDataBase> brideMakeOverData;
    engine::Ref<BabyMakeOverData> babyMakeOverData;
    engine::Ref<CrowdManager> crowd;
    engine::Ref<SnatchData> snatchData;
    engine::Ref<CareerData> careerData;
    engine::Ref<DecoreReference> decoreRef;
    engine::Ref<RoomDecorManager> roomDecor;
    engine::Ref<CoinsGeneratorBase> coinGenerator;

    // --- endings ---
    engine::Ref<StairsEndingBase> stairsEnding;
    engine::Ref<PrinceEndingBase> princeEnding;
    engine::Ref<KissEnding> kissEnding;
    engine::Ref<RoomDecorEndingBase> decorEnding;
    engine::Ref<Coronation_Ending> coronation_Ending;
    engine::Ref<GemEndingBase> gemEnding;

    /// The chosen level: SubLevelNo clamped into the list (and stored back) on every read.
    /// Null only when Levels is empty.
    LevelProperty* CurrentLevel() const;
    /// True in a side run (SceneHandler::kSideRuns), which the market opens beside the cycle.
    bool IsSideRun() const;
    /// The slot of this scene's sub-level pair (GameData::SubLevelNoAt): LevelNo in the cycle's
    /// scenes, as the counters have always been keyed; a side run's own build index - 1.
    int CounterSlot() const;

    /// Starts the run. Called on the first press.
    void startGame();
    /// Fail during the run: the player freezes and the fail screen offers revive and restart.
    void LvlFail();
    /// Revive button: for a granted rewarded ad, the run goes on from where it stopped.
    void Revive();
    /// Restart button of the fail screen: reloads the scene after an interstitial request.
    void Restart();
    /// Fail at the ending.
    void LvlFailOnEnd();
    /// Restart button of the ending's fail screen.
    void RestartOnFail();
    /// Success: pays the level's coins now; after `delayTime` seconds reports, advances the
    /// counters and opens the idle scene.
    void LvlComplete(float delayTime);
    /// Raised by LvlComplete with the coins it pays, as it pays them. A listener (the screen that
    /// says what was earned) may lengthen the wait, in seconds, before the scene leaves.
    engine::Event<int, float&> LevelCompleted;
    /// The finish line was reached: hides the gameplay screen, holds the runner and hands over to
    /// the ending that levelType's module registered (LevelKinds).
    void OnFinishLine();
    /// A drunk trigger on the track: the view wobbles up over 1 s, holds until 3 s after the
    /// start, eases off over 1 s, and the mother walks on.
    void DrunkEffect();
    /// Weather around the player: wind or rain, replacing whichever was on.
    void SpawnWind(bool loop);
    void SpawnRain(bool loop);
    /// Shows the screenshot camera, then after 1 s the screenshot panel.
    void HandleScreenShot();
    /// Waits `seconds`, then runs `action` if it is set.
    void Delay(std::function<void()> action, float seconds);
    /// `level`'s content did not load (a broken or missing track): a level without a lane cannot
    /// be played, so the next level of the list is chosen and stored instead (after the last, the
    /// first), each at most once per visit of the scene.
    void OnLevelContentFailed(LevelProperty& level);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<GameManager>& t);

private:
    void ChooseLevel();
    void ResetLevel();
    void FailScreen(engine::Ref<engine::GameObject> screen, float animationSpeed, const char* suffix);
    engine::Routine Drunk();
    void EndDrunk();
    void SpawnWeather(bool wind, bool loop);
    void TriggerMother(const std::string& trigger);

    int failedLoads_ = 0;  // levels of this visit whose content did not load
};

/// Shows or hides an optional object.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

}  // namespace game
