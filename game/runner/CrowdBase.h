// The snatch-run crowd as the runner and the track see it: the two notices its civilians listen
// to. The crowd module derives its CrowdManager from it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class CrowdBase : public engine::Component {
public:
    /// Raised when the player crosses the finish line of a snatch-run level.
    engine::Event<> OnLvlFinish;
    /// Raised when the player is caught or killed by a hurdle: every chaser stops.
    engine::Event<> OnPlayerStop;
};

}  // namespace game
