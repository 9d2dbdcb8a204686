// A reward pad of the idle market: standing on it fills its bar, and a full bar asks its reward
// for a rewarded ad. The bar drains three times as fast once the player steps off.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/idle/Stall.h"

namespace engine {
template <class C>
class TypeBuilder;
class Image;
}  // namespace engine

namespace game {

class RewardOnVideo;

class RewardBtn : public Stall {
public:
    /// Bar progress per second while stood on, and drain per second after.
    static constexpr float kFillRate = 1.5f;
    static constexpr float kDrainRate = 3.0f;

    /// The pad, which sinks while stood on.
    engine::Ref<engine::GameObject> Btn;
    /// The bar.
    engine::Ref<engine::Image> FillBar;
    /// The reward this pad triggers; the reward sets it when it starts.
    engine::Ref<RewardOnVideo> Item;
    /// The player is on the pad.
    bool flag = false;
    /// The bar's progress; above 1 once the ad was asked for.
    float t = 0.0f;

    /// Empties the bar and forgets the player: a new request needs a new step onto the pad.
    void ResetBar();

    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<RewardBtn>& b);

private:
    void SinkPad(float from, float to, float seconds);

    engine::Tween padTween_;
};

}  // namespace game
