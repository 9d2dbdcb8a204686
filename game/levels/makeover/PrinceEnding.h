// The ending of bride and wedding levels. After the finish line the bride walks alone up the
// prince's steps. Each step point she passes weighs how far up she is against the meter: once the
// climb is further along than the meter's fill, the rival waiting at that step walks into her way
// and shoves her off with a kick, and the level fails at the ending. A bride whose meter stays
// ahead of every tested step walks on to the prince, they kiss, and the level completes.
//
//   OnStartMove   the walk (the level controller, at the finish line; once)
//   OnUpdate      one step point passed (StairPoint, for the collider tagged "Princess")
//
// With an integral StairLength N the steps 1..N are tested with 1/N .. N/N, so the last one
// needs a full meter; with 3.5 the steps 1..3 are tested with 1/3.5 .. 3/3.5. The step point after
// the last tested one sends her to the prince. The scene needs floor(StairLength) + 1 step points
// along the path and a rival for each tested step.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "game/core/LevelParts.h"
#include "game/runner/ExtraPath.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class GameManager;

class PrinceEnding : public PrinceEndingBase {
public:
    /// Seconds of the walk along the whole path.
    static constexpr float kWalkSeconds = 10.0f;
    /// Seconds from the last tested step to the prince.
    static constexpr float kToPrinceSeconds = 5.0f;
    /// Seconds the rival takes to step into the bride's way.
    static constexpr float kRivalWalkSeconds = 2.0f;
    /// Seconds from the rival's arrival to the fail at the ending.
    static constexpr float kFailAfterSeconds = 4.0f;

    // --- scene content ---
    /// The rivals: entry k-1 waits at tested step k.
    std::vector<engine::Ref<engine::Animator>> Girls;
    /// Alternative castle backdrops; one is shown.
    std::vector<engine::Ref<engine::GameObject>> Castles;
    /// Alternative patterns of the prince's outfit (pattern or sprite names).
    std::vector<std::string> princeClothes;
    /// The prince's outfit material; its main texture becomes one of princeClothes.
    engine::MaterialRef princeClothMat;
    /// The bride's walk; she passes its SmoothPoints in order.
    engine::Ref<ExtraPath> path;
    /// Where she stops in front of the prince.
    engine::Ref<engine::GameObject> PrincePoint;
    engine::Ref<engine::Animator> Prince;
    /// The climb's length in steps: how many step points are tested against the meter.
    float StairLength = 4.0f;

    // --- run-time state ---
    /// Step points passed so far.
    int currentStepIndex = 0;
    /// The walk, kept so that a rival or the last step can pause it.
    engine::Tween pathTween;
    /// The climb fraction of the last tested step.
    float magnitude = 0.0f;

    void OnStartMove() override;
    void OnUpdate() override;

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<PrinceEnding>& t);

private:
    void Setup();
    void Verify();
    void OnReachPrince();
    void Delay(float t, std::function<void()> action);
    /// `action`, skipped once this ending is gone.
    std::function<void()> WhileAlive(std::function<void()> action);

    GameManager* Manager() const;
    engine::Animator* Bride() const;

    bool started_ = false;
    bool stopped_ = false;  // kicked, or on the way to the prince: no later step counts
};

}  // namespace game
