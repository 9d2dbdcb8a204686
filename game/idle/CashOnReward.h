// A cash reward pad's payout: a fixed number of coins for a watched rewarded ad. It can be taken
// again at every visit.
#pragma once

#include "engine/core/Ref.h"
#include "game/idle/RewardOnVideo.h"

namespace engine {
template <class C>
class TypeBuilder;
class ParticleSystem;
}  // namespace engine

namespace game {

class RewardBtn;

class CashOnReward : public RewardOnVideo {
public:
    /// Its pad.
    engine::Ref<RewardBtn> RewardVideoBtn;
    /// Coins granted per payout.
    int RewardAmount = 0;
    /// Played on payout; optional.
    engine::Ref<engine::ParticleSystem> CashPool;

    /// Rewarded ad with placement "Idle_" + this object's name.
    void UpgradeViaVideo() override;
    /// The payout.
    void Upgrade();

    void Start() override;

    static void Reflect(engine::TypeBuilder<CashOnReward>& t);
};

}  // namespace game
