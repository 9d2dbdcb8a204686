// The ending of baby-raise, snatch-run, career and baby-makeover levels. After the finish line
// the child leaves the mother and climbs the staircase of life stages; each evolution point
// turns it into the next stage. How far it gets depends on the run: the mother's costume grade
// in baby-raise levels, the meter's fill in the other kinds. When the child's stage gets ahead of
// that, the stairs fold at the current floor, that floor's partner walks over and the pair leave
// through the door. A child that reaches the top gets the spin, whose arrow picks one of three
// final scenes. Every branch completes the level; failing was decided at the finish line.
//
//   OnPlayerStartMove        the climb (the level controller, 1.5 s after the finish line)
//   UpdateEvolution          one evolution point passed (StairPoint)
//   EnableSpin               the spin panel (a control of the ending screen)
//   Kiss Kick Dance On_XXXX_Job   the bed-scene actions (the action panel's controls)
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/LevelParts.h"
#include "game/core/LevelType.h"
#include "game/endings/stairs/Stairs.h"
#include "game/endings/stairs/VirtualCamera.h"
#include "game/runner/ExtraPath.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class GameManager;
class PlayerMovement;

class StairsEnding : public StairsEndingBase {
public:
    /// Seconds of the whole climb.
    static constexpr float kClimbSeconds = 10.0f;

    // --- scene content ---
    /// The partners, one per floor where the stairs can break: entry k-1 waits on floor k.
    std::vector<engine::Ref<engine::Animator>> Girls;
    /// The climb; its SmoothPoints pass through the evolution points.
    engine::Ref<ExtraPath> path;
    /// Walks of the billionaire, bed and dance scenes.
    engine::Ref<ExtraPath> Option1Path;
    engine::Ref<ExtraPath> Option2Path;
    engine::Ref<ExtraPath> Option3Path;
    /// The partners of the billionaire and bed scenes.
    engine::Ref<engine::Animator> RichGirl;
    engine::Ref<engine::Animator> bedGirl;
    /// Where the grown-up ends up in the bed scene.
    engine::Ref<engine::GameObject> BedPosition;
    /// Shown when a bed-scene action is chosen.
    engine::Ref<engine::GameObject> rotationCam;
    engine::Ref<Stairs> stair;
    /// The top of the ending set; hidden when the stairs break.
    engine::Ref<engine::GameObject> LastEndingPart;
    /// The door the pair walks through; it has an "Open" state.
    engine::Ref<engine::Animator> DoorAnim;
    /// Labels hidden when the stairs break.
    std::vector<engine::Ref<engine::GameObject>> Texts;

    // --- run-time state ---
    /// Evolution steps taken, 0 … number of figures.
    int evolutionIndex = 0;
    /// The climb, kept so that a break can pause it.
    engine::Tween pathTween;
    /// The stage fraction of the last stop test in meter-decided kinds.
    float scaleVal = 0.0f;
    /// Where the walker stood when the partner set off.
    glm::vec3 lastBabyPos{0.0f};
    /// A tap stops the arrow while set.
    bool canSpin = false;
    /// The look-at rig on the level controller's moving camera.
    engine::Ref<VirtualCamera> cam;

    void OnPlayerStartMove() override;
    void UpdateEvolution();
    void EnableSpin();
    void Kiss();
    void Kick();
    void Dance();
    void On_XXXX_Job();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<StairsEnding>& t);

private:
    void Verify();
    void breakStairs();
    void disableGirls();
    void disableTexts();
    void DisableAllEvolutions();
    void JoinAndMove();
    void MoveToDoor();
    void SpinDecision(int multiplier);
    void OnBillionaireScene();
    void OnDanceScene();
    void OnNaughtyScene();
    void Move(ExtraPath* p, float time, std::function<void()> onComplete);
    void Delay(float time, std::function<void()> action);
    /// `action`, skipped once this ending is gone.
    std::function<void()> WhileAlive(std::function<void()> action);
    /// Shows rotationCam and completes the level; the end of every bed-scene action.
    void EndBedAction();

    GameManager* Manager() const;
    PlayerMovement* Runner() const;
    LevelType Kind() const;
    /// Figure `i` of the life stages, or null.
    engine::Animator* Figure(int i) const;
    int FigureCount() const;
    /// The figure that walks to the door: the last one in career levels, the current one otherwise.
    engine::Animator* Walker() const;
    engine::Animator* Partner() const;
    engine::GameObject* Holder() const;
};

}  // namespace game
