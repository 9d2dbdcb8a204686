// The level controller: level choice, the run's start, fails, revive, completion and the
// finish-line hand-over.
#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/core/FixedTouchFieldBase.h"
#include "game/core/GameData.h"
#include "game/core/LevelKinds.h"
#include "game/core/SceneHandler.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

engine::Platform& Services() { return engine::Platform::Get(); }

// A sound cue at volume 1.
void PlayCue(SoundType cue) {
    // Without a sound manager in the world the cue is dropped, and the caller goes on.
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(cue, 1.0f);
}

// The level's analytics name: visible level id and the scene's visible sub-level, as they are
// right now.
std::string LevelName(int slot) {
    // With 4 levels completed in all and 1 in this slot, the name is "LVL_4_1". Both counters move
    // on completion, so a report has to be made before they do.
    return "LVL_" + std::to_string(GameData::VisibleLevelId()) + "_" + std::to_string(GameData::VisibleSubLevelNoAt(slot));
}

// One custom event of kind GameData and one progression event per moment of the level.
void ReportLevel(int slot, const char* customSuffix, engine::ProgressionStatus status, const char* progressionSuffix) {
    // The custom event carries the level name and suffix as two separate parts, the progression
    // event as one joined text such as "LVL_4_1_Start". The suffixes are separate parameters
    // because completion spells them differently.
    const std::string level = LevelName(slot);
    engine::Analytics& analytics = Services().analytics();
    analytics.Custom("GameData", {level, customSuffix});
    analytics.Progression(status, {level + progressionSuffix});
}

}  // namespace

engine::WorldLocal<engine::Ref<GameManager>> GameManager::Instance;

// An empty reference, or one whose object is gone, is skipped, so a scene may leave any of its
// screens unassigned.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Fills Instance before the manager's own Awake has done so, by searching the world's objects.
// Inactive objects and those about to be destroyed are passed over, and Instance stays empty if no
// manager is found. An Instance already set is kept.
void GameManager::SetInstance() {
    if (Instance) return;
    for (engine::GameObject* object : engine::World::Current().objects()) {
        if (!object->activeInHierarchy() || object->isPendingDestroy()) continue;
        if (GameManager* manager = object->GetComponent<GameManager>()) {
            Instance = manager;
            return;
        }
    }
}

// Returns the level that the stored sub-level number points to, or null when the list is empty or
// its entry is unset. Although const, it writes to the save store: the index is clamped to the
// list and stored back, so that later readers see the level really in play. With 5 levels, a
// stored 7 becomes 4.
LevelProperty* GameManager::CurrentLevel() const {
    if (Levels.empty()) return nullptr;
    const int last = static_cast<int>(Levels.size()) - 1;
    const int slot = CounterSlot();
    const int index = std::clamp(GameData::SubLevelNoAt(slot), 0, last);
    GameData::SetSubLevelNoAt(slot, index);
    return Levels[index].get();
}

void GameManager::Awake() {
    if (!Instance) Instance = this;
    // The choice has to come first: ResetLevel spawns whichever level the stored number names at
    // that moment.
    ChooseLevel();
    ResetLevel();
}

void GameManager::ChooseLevel() {
    const int count = static_cast<int>(Levels.size());
    if (count == 0) {
        engine::Log::Error(engine::Concat("GameManager on '", gameObject().transform().path(), "' has no Levels"));
        return;
    }
    // Once the scene's own list has been played through, every visit picks anew.
    const int slot = CounterSlot();
    // The test is on completed levels, not on the level to play. With 5 levels the stored number
    // stands while 0 to 4 are completed; from 5 on, a random one replaces it.
    if (GameData::VisibleSubLevelNoAt(slot) >= count) GameData::SetSubLevelNoAt(slot, engine::Random::Range(0, count));
    // Comes after the random pick so that it overrides it. LevelID counts from 1: 3 plays index 2.
    if (kDevelopmentBuild && CanTest) GameData::SetSubLevelNoAt(slot, LevelID - 1);
}

// Puts the scene into its state before the run: player reset, level spawned, menu and tutorial
// showing. Awake uses it, and so does OnLevelContentFailed after moving to another level, so
// whatever it does must bear being repeated.
void GameManager::ResetLevel() {
    LevelProperty* level = CurrentLevel();
    if (Player) Player->Reset();
    if (level) level->Spawn();
    // Clearing the latch lets Update start the run at the next press, or at once if a finger is
    // still down.
    FixedTouchFieldBase::Flag = false;
    SetShown(Tutorial, true);
    SetShown(Menu, true);
    SetShown(GamePlayScreen, false);
    // The reward of the level in play, which LvlComplete adds to the coins; 0 when there is no
    // level.
    TempTotalCash = level ? level->RewardedCash : 0;
}

void GameManager::OnLevelContentFailed(LevelProperty& level) {
    LevelProperty* current = CurrentLevel();
    // A level that is no longer the current one may report its failure late; acting on it would
    // replace a level that is being played.
    if (&level != current) return;
    const int count = static_cast<int>(Levels.size());
    const std::string scene = gameObject().scene() ? gameObject().scene()->name() : std::string("this scene");
    // Failures are counted so that the search ends: with 3 levels, the first two failures each
    // move on to another level and the third stops with a warning. Otherwise a scene in which
    // nothing loads would go round its list forever.
    if (++failedLoads_ >= count) {
        engine::Log::Warning(engine::Concat("'", scene, "': none of its ", count, " levels loads its track"));
        return;
    }
    // The failed level is switched off before its replacement is spawned, so the two are not
    // active together.
    level.gameObject().SetActive(false);
    const int next = (GameData::SubLevelNo() + 1) % count;
    engine::Log::Warning(engine::Concat("level '", level.Path, "' did not load; playing level ", next + 1, " of '", scene,
                                        "' instead"));
    GameData::SetSubLevelNo(next);
    ResetLevel();
}

void GameManager::Start() {
    if (AdsManager::IsLowMemoryDevice()) {
        SetShown(Clouds, false);
        SetShown(Water, false);
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

// The press that starts the run keeps steering while it is held.
void GameManager::Update() {
    // Flag is set once the run has begun, so startGame is called from here once per ResetLevel,
    // however often the area is pressed later.
    if (FixedTouchFieldBase::Flag || !FixedTouchFieldBase::Pressed) return;
    startGame();
    FixedTouchFieldBase::Flag = true;
}

void GameManager::OnDestroy() {
    // Only the manager that Instance points to clears it; a second one being destroyed leaves the
    // first in place.
    if (Instance.get() == this) Instance.reset();
}

// Memory is reclaimed first, before the player starts to move. The start event comes last and
// reads the counters as they stand, so it names the level the same way as a later fail or
// completion.
void GameManager::startGame() {
    Services().memoryNotices().ReclaimMemory();
    if (Player) Player->OnStartMove();
    SetShown(Tutorial, false);
    SetShown(Menu, false);
    SetShown(MenuCam, false);
    SetShown(GamePlayScreen, true);
    if (movingCamera) movingCamera->gameObject().SetActive(true);
    ReportLevel(CounterSlot(), "_Start", engine::ProgressionStatus::Start, "_Start");
}

// A fail during the run freezes the mother in her pose; at the ending she keeps playing.
void GameManager::FailScreen(engine::Ref<engine::GameObject> screen, float animationSpeed, const char* suffix) {
    // An animator speed of 0 holds the current pose, and 1 plays at normal speed. This is the one
    // thing besides the screen and the suffix in which the two kinds of fail differ.
    if (Player && Player->PrincessAnim) Player->PrincessAnim->speed = animationSpeed;
    // A fail can come in the middle of the drunk effect, whose distortion would otherwise stay
    // over the fail screen.
    if (distortionEffect) distortionEffect->SetEnabled(false);
    if (Player) Player->TempStop = true;
    SetShown(screen, true);
    PlayCue(SoundType::Fail);
    ReportLevel(CounterSlot(), suffix, engine::ProgressionStatus::Fail, suffix);
}

void GameManager::LvlFail() { FailScreen(LvlFailscreen, 0.0f, "_Fail"); }

void GameManager::LvlFailOnEnd() { FailScreen(LvlFailscreenOnEnd, 1.0f, "_FailEnd"); }

void GameManager::Revive() {
    PlayCue(SoundType::ButtonClick);
    AdsManager* ads = AdsManager::Instance();
    // Without an ads manager only the click is heard: no reward can arrive, and the fail screen
    // stays up.
    if (!ads) return;
    // The reward arrives frames later, through the dispatcher; the scene may have gone by then.
    auto onReward = [self = engine::Ref<GameManager>(this)] {
        GameManager* manager = self.get();
        if (!manager) return;
        // Runs only when the reward is granted, so until then the fail screen stays and the player
        // remains stopped.
        SetShown(manager->LvlFailscreen, false);
        if (manager->Player) manager->Player->ResetAgain();
        if (manager->playerBar) manager->playerBar->Updatebar(1.0f);
    };
    ads->ShowRewarded(std::move(onReward), "Gameplay_Revive");
}

void GameManager::Restart() {
    // The empty callback means that nothing waits for the ad here: the scene reload is asked for
    // straight after the call.
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial({}, "Gamplay_Restart");
    SceneHandler::ReloadScene();
}

void GameManager::RestartOnFail() {
    Services().analytics().Custom("GameData", {"Restart_End"});
    SceneHandler::ReloadScene();
}

// Completion has two stages. The coins are stored, the coin generator is started and the
// LevelCompleted listeners are told at once; the win cue, the report, the counters and the scene
// switch follow after the wait.
void GameManager::LvlComplete(float delayTime) {
    GameData::SetCoins(SaturatingAdd(GameData::Coins(), TempTotalCash));
    if (coinGenerator) coinGenerator->Generate(nullptr, -1);
    float wait = delayTime;
    LevelCompleted.Invoke(TempTotalCash, wait);
    Delay(
        [slot = CounterSlot(), side = IsSideRun()] {
            PlayCue(SoundType::Win);
            // Reported before the counters move, so the name matches the start event:
            // "LVL_4_1_Start" is followed by "LVL_4_1_Complete", and only then do the numbers
            // become 5 and 2.
            ReportLevel(slot, "_Complet", engine::ProgressionStatus::Complete, "_Complete");
            // Counters in this order: the scene's own pair moves before LevelNo addresses the next.
            // A side run leaves LevelNo alone, so the cycle goes on where it was, and moves the
            // side runs' turn instead.
            GameData::SetSubLevelNoAt(slot, SaturatingAdd(GameData::SubLevelNoAt(slot), 1));
            GameData::SetVisibleSubLevelNoAt(slot, SaturatingAdd(GameData::VisibleSubLevelNoAt(slot), 1));
            if (side)
                GameData::SetSideRunNo(SaturatingAdd(GameData::SideRunNo(), 1));
            else
                GameData::SetLevelNo(SaturatingAdd(GameData::LevelNo(), 1));
            GameData::SetVisibleLevelId(SaturatingAdd(GameData::VisibleLevelId(), 1));
            // Last, so that the next scene is chosen from the counters already moved and stored.
            SceneHandler::SwitchScene(true);
        },
        wait);
}

// A negative index from SideRunIndex means the scene's name is not that of a side run. A manager
// without a scene counts as an ordinary one.
bool GameManager::IsSideRun() const {
    const engine::Scene* scene = gameObject().scene();
    return scene && SceneHandler::SideRunIndex(scene->name()) >= 0;
}

// Picks which pair of sub-level counters belongs to this scene. Ordinary scenes use LevelNo
// itself. A side run is played without moving LevelNo, so it takes its slot from its own build
// index, keeping the relation that build index is LevelNo + 1: build index 12 uses slot 11.
int GameManager::CounterSlot() const {
    const engine::Scene* scene = gameObject().scene();
    if (scene && IsSideRun()) return scene->buildIndex() - 1;
    return GameData::LevelNo();
}

void GameManager::OnFinishLine() {
    SetShown(GamePlayScreen, false);
    // The player is stopped before the hand-over, so the ending for this level kind takes her over
    // at rest. With no ending registered she stays where she stopped.
    if (Player) Player->TempStop = true;
    if (const LevelKinds::HandOver* handOver = LevelKinds::AtFinishLine(levelType))
        (*handOver)(*this);
    else
        engine::Log::Warning(engine::Concat("no ending is registered for level kind ", static_cast<int>(levelType),
                                            "; the level stops at its finish line"));
}

void GameManager::TriggerMother(const std::string& trigger) {
    if (Player && Player->PrincessAnim) Player->PrincessAnim->SetTrigger(trigger);
}

void GameManager::DrunkEffect() { StartRoutine(Drunk()); }

// The distortion rises to 1 over the first second, holds until second 3 and falls to 0 by second
// 4, when EndDrunk runs. The reference and the two lambdas are copies that check the effect on
// each use, as it can be destroyed while the routine waits.
engine::Routine GameManager::Drunk() {
    engine::Ref<engine::DistortionEffect> effect = distortionEffect;
    auto strength = [effect] { return effect ? effect->strength : 0.0f; };
    auto setStrength = [effect](float s) {
        if (effect) effect->strength = s;
    };
    if (effect) effect->SetEnabled(true);
    TriggerMother("Drunk");
    if (effect) engine::Tweens::DoFloat(effect, strength, setStrength, 1.0f, 1.0f);
    co_await engine::Wait{3.0f};  // from the start of the rise
    // Tested again because the wait has passed since the first test. Without the effect there is
    // no tween to report its end, so the other branch waits out the same second and ends the walk
    // change at the same time.
    if (effect) {
        engine::Tweens::DoFloat(effect, strength, setStrength, 0.0f, 1.0f)
            .OnComplete([self = engine::Ref<GameManager>(this)] {
                if (self) self->EndDrunk();
            });
    } else {
        co_await engine::Wait{1.0f};
        EndDrunk();
    }
}

// Shared by both ways out of Drunk, so the mother returns to her walk even when the distortion
// effect is gone.
void GameManager::EndDrunk() {
    if (distortionEffect) distortionEffect->SetEnabled(false);
    TriggerMother("Walk");
}

void GameManager::SpawnWind(bool loop) { SpawnWeather(true, loop); }

void GameManager::SpawnRain(bool loop) { SpawnWeather(false, loop); }

// The effect travels with the player, placed ahead of her and pointing down its own axis.
void GameManager::SpawnWeather(bool wind, bool loop) {
    ParticleManager* particles = ParticleManager::Instance.get();
    if (!particles) return;
    // Both kinds are stopped whichever is asked for, so wind replaces rain and the other way
    // round, and a repeated call does not stack a second copy.
    particles->StopParticle(ParticleType::Rain);
    particles->StopParticle(ParticleType::Wind);
    engine::Transform* parent = Player ? &Player->transform() : nullptr;
    const float z = parent ? parent->position().z : 0.0f;
    // Only z follows the player; x and y are fixed world values. With her at z 10, wind starts at
    // z 13 and rain at 11.66. Without a player the base is z 0 and the effect has no parent.
    const glm::vec3 at = wind ? glm::vec3(-3.24f, 2.34f, z + 3.0f) : glm::vec3(0.0f, 4.53f, z + 1.66f);
    particles->spawnParticles(wind ? ParticleType::Wind : ParticleType::Rain, at, glm::vec3(-90.0f, 0.0f, 0.0f), parent,
                              loop);
}

void GameManager::HandleScreenShot() {
    // The camera is switched on a second before the panel appears.
    SetShown(SSCamera, true);
    Delay([this] { SetShown(ScreenShotPanel, true); }, 1.0f);
}

// Runs the action as a routine started on this component; LvlComplete and HandleScreenShot use it
// for their waits.
void GameManager::Delay(std::function<void()> action, float seconds) {
    StartRoutine(engine::Delay(std::move(action), seconds));
}

// Fields and methods are bound under the names in quotes, apart from the C++ names. Data that sets
// a field or calls a method by name depends on these strings, so a rename in the class must leave
// them alone unless that data changes too.
void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.Field("levelType", &GameManager::levelType)
        .Field("Levels", &GameManager::Levels)
        .Field("TempTotalCash", &GameManager::TempTotalCash)
        .Field("CanTest", &GameManager::CanTest)
        .Field("LevelID", &GameManager::LevelID)
        .Field("Player", &GameManager::Player)
        .Field("playerBar", &GameManager::playerBar)
        .Field("movingCamera", &GameManager::movingCamera)
        .Field("MainCamera", &GameManager::MainCamera)
        .Field("MenuCam", &GameManager::MenuCam)
        .Field("endingCam", &GameManager::endingCam)
        .Field("SSCamera", &GameManager::SSCamera)
        .Field("distortionEffect", &GameManager::distortionEffect)
        .Field("Tutorial", &GameManager::Tutorial)
        .Field("Menu", &GameManager::Menu)
        .Field("GamePlayScreen", &GameManager::GamePlayScreen)
        .Field("LvlFailscreen", &GameManager::LvlFailscreen)
        .Field("LvlFailscreenOnEnd", &GameManager::LvlFailscreenOnEnd)
        .Field("EndingScreen", &GameManager::EndingScreen)
        .Field("ActionPanel", &GameManager::ActionPanel)
        .Field("ScreenShotPanel", &GameManager::ScreenShotPanel)
        .Field("FinishLine", &GameManager::FinishLine)
        .Field("parentOfDad", &GameManager::parentOfDad)
        .Field("Clouds", &GameManager::Clouds)
        .Field("Water", &GameManager::Water)
        .Field("brideMakeOverData", &GameManager::brideMakeOverData)
        .Field("coinGenerator", &GameManager::coinGenerator)
        .Field("stairsEnding", &GameManager::stairsEnding)
        .Field("princeEnding", &GameManager::princeEnding)
        .Field("decorEnding", &GameManager::decorEnding)
        .Field("gemEnding", &GameManager::gemEnding)
        .Method("startGame", &GameManager::startGame)
        .Method("LvlFail", &GameManager::LvlFail)
        .Method("Revive", &GameManager::Revive)
        .Method("Restart", &GameManager::Restart)
        .Method("LvlFailOnEnd", &GameManager::LvlFailOnEnd)
        .Method("RestartOnFail", &GameManager::RestartOnFail)
        .Method("LvlComplete", &GameManager::LvlComplete)
        .Method("OnFinishLine", &GameManager::OnFinishLine)
        .Method("DrunkEffect", &GameManager::DrunkEffect)
        .Method("SpawnWind", &GameManager::SpawnWind)
        .Method("SpawnRain", &GameManager::SpawnRain)
        .Method("HandleScreenShot", &GameManager::HandleScreenShot);
}

}  // namespace game
