// Base of the idle market's rewards: something a reward pad triggers by asking for a rewarded ad.
#pragma once

#include "engine/core/Component.h"

namespace game {

class RewardOnVideo : public engine::Component {
public:
    /// Asks for the rewarded ad whose payout is this reward. Empty in the base.
    virtual void UpgradeViaVideo() {}
};

}  // namespace game
