// The father choice of a baby-raise level: the mother carries the chosen father along a path to
// a love sofa, the curtains close, hearts rise, and when they open she runs on with a crawling
// baby while the father stays behind. A good father raises the meter by half a bar; a bad one
// turns the mother evil at once. The meter is hidden while the curtains are closed.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/meter/MeterTypes.h"
#include "game/runner/ExtraPath.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class DadData;

class DadSceneHandler : public engine::Component {
public:
    /// Seconds of each curtain move and of the pause behind them.
    static constexpr float kCurtainSeconds = 1.0f;
    static constexpr float kPauseSeconds = 2.0f;
    /// Curtain x scales.
    static constexpr float kClosed = 1.1f;
    static constexpr float kOpen = 0.3f;

    /// Every candidate father of the level.
    std::vector<engine::Ref<DadData>> Dads;
    /// The mother's walk, carrying the chosen father, to the sofa.
    engine::Ref<ExtraPath> path;
    /// The curtains, under a common parent at the sofa.
    engine::Ref<engine::GameObject> leftCurtain;
    engine::Ref<engine::GameObject> RightCurtain;
    /// The sofa set; hidden when the curtains open again.
    engine::Ref<engine::GameObject> LoveSofa;

    /// Switches off every father's trigger.
    void DisableAllColliders();
    /// Sends the mother along `path`; `onEnd` runs when she arrives, before the curtains.
    void OnPicked(ItemType type, std::function<void()> onEnd);
    /// The choice's effect on the meter.
    void OnDadSelect(ItemType type);

    static void Reflect(engine::TypeBuilder<DadSceneHandler>& t);

private:
    void OnEnd(ItemType type);
    void Delay(std::function<void()> action, float t);
};

}  // namespace game
